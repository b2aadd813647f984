/*
 * Checks how a camera maps between screen pixels, viewport fractions and world points, how it
 * casts rays, how the main camera is chosen and how its fields load from scene text. Each test
 * starts from a reset engine, makes cameras as components of new objects and mostly poses them
 * through Apply. Points carry their depth along the view direction in z, so one table of numbers
 * can be run in both directions.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/math/plane.h"
#include "engine/math/quaternion.h"
#include "engine/scene_loader.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

// An 800x400 screen (aspect 2) keeps every expected value a short hand computation:
// orthographic size 5 sees 20 x 10 units; a 90-degree perspective at depth d sees 4d x 2d.
class CameraTest : public ::testing::Test {
 protected:
  // The size is set after the reset, so it holds for the engine the test will use. The pixel and
  // aspect numbers below all rest on it.
  void SetUp() override {
    Engine::Reset();
    Engine::Get().screen().SetSize(800, 400);
  }
  void TearDown() override { Engine::Reset(); }
  Handle<Camera> MakeCamera(const std::string& name = "Camera") {
    return Engine::Get().CreateObject(name)->AddComponent<Camera>();
  }
};

// Float precision: 1e-4 near 0, a relative 1e-6 for pixel values in the hundreds.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  // For an expected 600 this allows 7e-4, some ten times the spacing of floats of that size.
  const auto tol = [](float e) { return 1e-4f + 1e-6f * std::fabs(e); };
  EXPECT_NEAR(actual.x, expected.x, tol(expected.x)) << what;
  EXPECT_NEAR(actual.y, expected.y, tol(expected.y)) << what;
  EXPECT_NEAR(actual.z, expected.z, tol(expected.z)) << what;
}

// Holds only what differs between cases. The field of view is vertical and in degrees, and the
// orthographic cases do not depend on it.
struct Pose {
  bool orthographic;
  float fov;
  Vector3 position;
  Vector3 euler;
};

// Leaves orthographicSize and the clip planes alone, so the expected values below rely on the
// defaults of 5 and 0.3.
void Apply(Camera& cam, const Pose& s) {
  cam.orthographic = s.orthographic;
  cam.fieldOfView = s.fov;
  cam.gameObject()->transform().SetPosition(s.position);
  cam.gameObject()->transform().SetRotation(Quaternion::Euler(s.euler));
}

TEST_F(CameraTest, DefaultsAreAnOrthographicCameraOverTheWholeScreen) {
  auto cam = MakeCamera();
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 1000.0f);
  EXPECT_FLOAT_EQ(cam->depth, 0.0f);
  EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 800, 400));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // Resizing after the camera was made shows that its rectangle and aspect follow the screen and
  // are not fixed at creation.
  Engine::Get().screen().SetSize(1920, 1080);
  EXPECT_EQ(cam->pixelWidth(), 1920);
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, ScreenToWorldAndBack) {
  const Pose ortho{true, 60, {0, 0, 0}, {0, 0, 0}};
  const Pose orthoMoved{true, 60, {1, 2, -10}, {0, 0, 0}};
  const Pose orthoTurned{true, 60, {0, 0, 0}, {0, 90, 0}};  // looks along +x; its right is -z
  const Pose persp90{false, 90, {0, 0, 0}, {0, 0, 0}};
  const Pose persp60{false, 60, {0, 0, 0}, {0, 0, 0}};
  const Pose perspMovedTurned{false, 90, {10, 0, 0}, {0, -90, 0}};  // looks along -x; right is +z
  struct Case {
    const char* name;
    Pose setup;
    Vector3 screen;
    Vector3 world;
  };
  // Half of the 60-degree field. At depth 10 the view reaches 5.77 up and, with aspect 2, 11.55 to
  // the right.
  const float t30 = std::tan(30.0f * 3.14159265f / 180.0f);  // 0.57735
  // For "ortho turned", pixel (600, 300) lies half way from the centre to the top-right corner, so
  // 5 right and 2.5 up. Depth 4 runs along +x and right is -z, which gives (4, 2.5, -5). For
  // "perspective moved and turned", depth 4 has half extents 8 x 4, so the same pixel is 4 right
  // and 2 up; from x = 10 looking along -x that is (6, 2, 4).
  const Case cases[] = {
      {"ortho centre", ortho, {400, 200, 10}, {0, 0, 10}},
      {"ortho bottom-left", ortho, {0, 0, 7}, {-10, -5, 7}},
      {"ortho top-right at depth 0", ortho, {800, 400, 0}, {10, 5, 0}},
      {"ortho three quarters", ortho, {600, 300, 1}, {5, 2.5f, 1}},
      {"ortho moved", orthoMoved, {400, 200, 10}, {1, 2, 0}},
      {"ortho moved, off centre", orthoMoved, {600, 300, 5}, {6, 4.5f, -5}},
      {"ortho turned", orthoTurned, {600, 300, 4}, {4, 2.5f, -5}},
      {"perspective 90", persp90, {600, 300, 4}, {4, 2, 4}},
      {"perspective 90, corner", persp90, {800, 400, 10}, {20, 10, 10}},
      {"perspective 60, corner", persp60, {800, 400, 10}, {20 * t30, 10 * t30, 10}},
      {"perspective moved and turned", perspMovedTurned, {600, 300, 4}, {6, 2, 4}},
  };
  for (const auto& c : cases) {
    auto cam = MakeCamera();
    Apply(*cam, c.setup);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, std::string(c.name) + ": screen to world");
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, std::string(c.name) + ": world to screen");
    // Only x and y are scaled, while z stays a depth in world units: (600, 300, 4) becomes (0.75,
    // 0.75, 4).
    const Vector3 viewport(c.screen.x / 800, c.screen.y / 400, c.screen.z);
    ExpectNear(cam->ScreenToViewportPoint(c.screen), viewport, std::string(c.name) + ": screen to viewport");
    ExpectNear(cam->ViewportToScreenPoint(viewport), c.screen, std::string(c.name) + ": viewport to screen");
    ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, std::string(c.name) + ": viewport to world");
    ExpectNear(cam->WorldToViewportPoint(c.world), viewport, std::string(c.name) + ": world to viewport");
    // Destroyed at once, so that no camera of an earlier case is alive in the next one.
    Engine::Get().DestroyImmediate(cam->gameObject());
  }
}

// A perspective view has no width at depth 0, so every pixel maps to the camera's position. The
// uneven rotation shows that the direction plays no part.
TEST_F(CameraTest, PerspectiveDepthZeroIsTheCameraItself) {
  auto cam = MakeCamera();
  Apply(*cam, {false, 60, {3, -2, 7}, {10, 20, 30}});
  for (Vector3 screen : {Vector3(0, 0, 0), Vector3(123, 45, 0), Vector3(800, 400, 0)}) {
    ExpectNear(cam->ScreenToWorldPoint(screen), {3, -2, 7}, "depth 0");
  }
  // The way back has no single answer, since the projection would divide by a depth of 0. The
  // expected result is the centre of the view.
  ExpectNear(cam->WorldToViewportPoint({3, -2, 7}), {0.5f, 0.5f, 0}, "the camera's own position");
  Apply(*cam, {false, 90, {0, 0, 0}, {0, 0, 0}});
  // With 90 degrees, x gives 4 / (-4 * 2) = -0.5 and y gives 2 / -4 = -0.5 of the half screen.
  // That lands at 400 - 200 = 200 and 200 - 100 = 100, and the depth keeps its negative sign.
  ExpectNear(cam->WorldToScreenPoint({4, 2, -4}), {200, 100, -4}, "behind the camera: mirrored");
}

// The depth of the screen point must not matter: the first case passes 99 and still expects an
// origin at 0.3. At that depth a 90-degree view has half extents 0.6 x 0.3, which is the origin of
// the corner case.
TEST_F(CameraTest, ScreenRaysStartOnTheNearPlane) {
  struct Case {
    const char* name;
    Pose setup;
    Vector3 screen;
    Vector3 origin;
    Vector3 direction;
  };
  // Scales the corner direction to length 1, so that distances along the ray are world units.
  const float n = 1.0f / std::sqrt(0.54f);  // |(0.6, 0.3, 0.3)| = sqrt(0.54)
  const Case cases[] = {
      {"ortho", {true, 60, {0, 0, 0}, {0, 0, 0}}, {600, 300, 99}, {5, 2.5f, 0.3f}, {0, 0, 1}},
      {"ortho turned", {true, 60, {0, 0, 0}, {0, 90, 0}}, {400, 200, 0}, {0.3f, 0, 0}, {1, 0, 0}},
      {"perspective centre", {false, 90, {0, 0, 0}, {0, 0, 0}}, {400, 200, 0}, {0, 0, 0.3f}, {0, 0, 1}},
      {"perspective corner", {false, 90, {0, 0, 0}, {0, 0, 0}}, {800, 400, 0}, {0.6f, 0.3f, 0.3f}, {0.6f * n, 0.3f * n, 0.3f * n}},
      {"perspective moved", {false, 90, {1, 1, 1}, {0, 0, 0}}, {400, 200, 0}, {1, 1, 1.3f}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    auto cam = MakeCamera();
    Apply(*cam, c.setup);
    Ray ray = cam->ScreenPointToRay(c.screen);
    ExpectNear(ray.origin, c.origin, std::string(c.name) + ": origin");
    ExpectNear(ray.direction, c.direction, std::string(c.name) + ": direction");
    Engine::Get().DestroyImmediate(cam->gameObject());
  }
}

// Ties the ray to the point mapping: the corner pixel's ray must hit the plane z = 10 at (20, 10,
// 10), the same point that the table above gives for that pixel at depth 10.
TEST_F(CameraTest, ARayThroughAPixelMeetsAPlaneWhereThatPixelShowsIt) {
  auto cam = MakeCamera();
  Apply(*cam, {false, 90, {0, 0, 0}, {0, 0, 0}});
  Ray ray = cam->ScreenPointToRay({800, 400, 0});
  float enter = 0;
  ASSERT_TRUE(Plane(Vector3(0, 0, -1), Vector3(0, 0, 10)).Raycast(ray, enter));
  // The distance counts from the near plane, not from the camera: 9.7 * 0.7348 / 0.3 is about
  // 23.76.
  EXPECT_NEAR(enter, 9.7f * std::sqrt(0.54f) / 0.3f, 1e-3f);  // (10 - 0.3) / direction.z
  ExpectNear(ray.GetPoint(enter), {20, 10, 10}, "hit");
  EXPECT_FALSE(Plane(Vector3(0, 0, 1), Vector3(0, 0, -10)).Raycast(ray, enter)) << "a plane behind the ray";
}

// The two unusable cameras are made first, so a choice by creation order alone would pick the
// wrong one.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  EXPECT_FALSE(Camera::main());
  EXPECT_TRUE(Camera::allCameras().empty());
  auto off = MakeCamera("Off");
  off->SetEnabled(false);
  auto hidden = MakeCamera("Hidden");
  hidden->gameObject()->SetActive(false);
  EXPECT_FALSE(Camera::main());
  auto first = MakeCamera("UICamera");
  // Two cameras share this name, so that LastNamed has to pick the later one.
  auto second = MakeCamera("CardCamera");
  auto third = MakeCamera("CardCamera");
  EXPECT_EQ(Camera::main().Get(), first.Get());
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Get(), first.Get());
  EXPECT_EQ(all[2].Get(), third.Get());
  EXPECT_EQ(Camera::LastNamed("CardCamera").Get(), third.Get());
  // A disabled camera is not found by its name either.
  EXPECT_FALSE(Camera::LastNamed("Off"));
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main().Get(), second.Get());
  // The search must move on both when a camera is disabled and when its object is destroyed.
  Engine::Get().DestroyImmediate(second->gameObject());
  EXPECT_EQ(Camera::main().Get(), third.Get());
}

// Every value in the scene text differs from its default, so a field that was not read would show
// up. The class has to be registered first, because the scene names it only by the string
// "Camera".
TEST_F(CameraTest, SceneFilesSetTheCameraFields) {
  Camera::RegisterComponent();
  Engine::Get().LoadScene(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera", "fields": {
      "orthographic": false, "fieldOfView": 90, "nearClipPlane": 1, "farClipPlane": 50, "depth": -1,
      "orthographicSize": 3}}]}]})",
                          "scene.json");
  auto cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->gameObject()->name(), "Main Camera");
  EXPECT_FALSE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 90.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 1.0f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50.0f);
  EXPECT_FLOAT_EQ(cam->depth, -1.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3.0f);
}

// A value the camera cannot use is refused by the scene file, naming the field, as a script's
// assignment of it is.
TEST_F(CameraTest, SceneFilesRefuseValuesTheCameraCannotUse) {
  Camera::RegisterComponent();
  struct Case {
    const char* fields;
    const char* message;
  };
  // The limits themselves, 0 and 180, are among the refused values, so the allowed range excludes
  // both ends.
  const Case cases[] = {
      {R"("orthographicSize": 0)", "fields.orthographicSize: Camera.orthographicSize must be above 0"},
      {R"("orthographicSize": -2)", "fields.orthographicSize: Camera.orthographicSize must be above 0"},
      {R"("fieldOfView": 0)", "fields.fieldOfView: Camera.fieldOfView must be between 0 and 180 degrees"},
      {R"("fieldOfView": 180)", "fields.fieldOfView: Camera.fieldOfView must be between 0 and 180 degrees"},
      {R"("fieldOfView": 500)", "fields.fieldOfView: Camera.fieldOfView must be between 0 and 180 degrees"},
  };
  for (const auto& c : cases) {
    // A fresh engine for each case keeps objects of an earlier load out of the next. The
    // registration made before the loop has to outlast these resets.
    Engine::Reset();
    try {
      Engine::Get().LoadScene(std::string(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fields": {)") +
                                  c.fields + "}}]}]}",
                              "scene.json");
      // Reached only when the load did not throw. It records the failure without leaving the loop,
      // so the other cases still run.
      ADD_FAILURE() << c.fields << " was taken";
    } catch (const SceneError& e) {
      // Only a part of the message is matched, which leaves the loader free to put more text
      // around the field path and reason.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.fields << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace qz::engine
