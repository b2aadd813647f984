/*
 * Tests which boxes a camera's view holds and when renderers report becoming visible or invisible.
 * A table of boxes goes straight to InView. The other tests build cubes, step the engine and
 * compare the notices that listeners append to one list. The fixture puts a camera at z = -10
 * before each test, so a cube at the origin starts in view.
 */
#include "engine/assets/renderer_visibility.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

// Shared by all listeners, so it keeps the order of notices across objects. It outlives a test,
// which is why SetUp clears it.
std::vector<std::string> gHeard;

// Hears the renderer's notices as an engine message, like a script-side listener would.
class Listener : public Component {
 public:
  void Awake() override {
    // The lambda captures this, so tag is read when the notice arrives and a test may rename the
    // listener after adding it.
    DefineMethod("OnBecameVisible", [this] { gHeard.push_back(tag + " visible"); });
    DefineMethod("OnBecameInvisible", [this] { gHeard.push_back(tag + " invisible"); });
  }
  std::string tag = "l";
};

class Thrower : public Component {
 public:
  void Awake() override {
    DefineMethod("OnBecameVisible", [] { throw std::runtime_error("listener failed"); });
  }
};

std::shared_ptr<Mesh> UnitCube() {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 is binary 101 and gives (0.5, -0.5,
  // 0.5).
  for (int i = 0; i < 8; ++i) v.push_back(Vector3((i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f));
  m->SetVertices(v);
  m->RecalculateBounds();
  return m;
}

class RendererVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    RendererVisibility::Install();
    gHeard.clear();
    cameraObject = Engine::Get().CreateObject("Cam");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();  // orthographic, size 5, screen 1920x1080
  }
  void TearDown() override { Engine::Reset(); }
  Handle<Renderer> Cube(Vector3 at, bool withMesh = true) {
    auto o = Engine::Get().CreateObject("Cube");
    o->transform().SetPosition(at);
    if (withMesh) o->AddComponent<MeshFilter>()->SetSharedMesh(UnitCube());
    auto r = o->AddComponent<MeshRenderer>();
    // Adding the listener after the renderer loses nothing, since enabling sends no notice and the
    // first can come only from a pass.
    o->AddComponent<Listener>();
    return r;
  }
  ObjectHandle cameraObject;
  Handle<Camera> camera;
};

// With half height 5 at 16:9 the half width is 8.89. A cube at x = 8.5 spans 8 to 9 and is partly
// inside, while one at 9.5 starts at 9 and is outside. The far-plane cubes have their nearest
// faces at depths 1000.5 and 999.1. In perspective, a cube 30 to the side is seen at depth 60, but
// one only 4 to the side is missed at depth 2.
TEST_F(RendererVisibilityTest, TheViewHoldsABoxUnlessItLiesWhollyBeyondOnePlane) {
  struct Case {
    const char* what;
    bool orthographic;
    Vector3 at;  // the unit cube's centre; the camera is at (0, 0, -10) looking along +z
    bool visible;
  } cases[] = {
      {"centre", true, {0, 0, 0}, true},
      {"half past the right side (half width 8.89)", true, {8.5f, 0, 0}, true},
      {"past the right side", true, {9.5f, 0, 0}, false},
      {"past the left side", true, {-9.5f, 0, 0}, false},
      {"past the top (half height 5)", true, {0, 5.6f, 0}, false},
      {"touching the bottom", true, {0, -5.4f, 0}, true},
      {"behind the camera", true, {0, 0, -20}, false},
      {"inside the near plane's reach", true, {0, 0, -9.6f}, true},
      {"beyond the far plane", true, {0, 0, 991}, false},
      {"just inside the far plane", true, {0, 0, 989.6f}, true},
      {"perspective: in the widening view", false, {0, 5.5f, 0}, true},
      {"perspective: above it", false, {0, 7, 0}, false},
      {"perspective: wide at the back", false, {30, 0, 50}, true},
      {"perspective: off to the side near the eye", false, {4, 0, -8}, false},
  };
  for (const auto& c : cases) {
    camera->orthographic = c.orthographic;
    // The box is built directly, so this needs no renderer, mesh or frame.
    const Bounds b(c.at, Vector3::one);
    EXPECT_EQ(RendererVisibility::InView(*camera, b), c.visible) << c.what;
  }
}

TEST_F(RendererVisibilityTest, NoticesComeFromTheCanvasPhaseAndOnlyOnAChange) {
  auto r = Cube({0, 0, 0});
  EXPECT_FALSE(r->isVisible()) << "not before the first canvas phase";
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(r->isVisible());
  Engine::Get().Step(0.02f);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"l visible"})) << "once, not every frame";
  // At x = 50 the cube is far beyond the half width of 8.89, but the flag changes only in the next
  // step.
  r->gameObject()->transform().SetPosition({50, 0, 0});
  Engine::Get().Step(0.02f);
  EXPECT_FALSE(r->isVisible());
  r->gameObject()->transform().SetPosition({0, 0, 0});
  Engine::Get().Step(0.02f);
  // The list has not been cleared since the start, so it shows the full sequence with one entry
  // for each change.
  EXPECT_EQ(gHeard, (std::vector<std::string>{"l visible", "l invisible", "l visible"}));
}

TEST_F(RendererVisibilityTest, DisablingMakesItInvisibleAtOnceAndEnablingWaitsForTheNextCanvasPhase) {
  auto r = Cube({0, 0, 0});
  Engine::Get().Step(0.02f);
  // Drops the first visible notice, so the next check sees only what disabling causes.
  gHeard.clear();
  r->SetEnabled(false);
  EXPECT_FALSE(r->isVisible());
  EXPECT_EQ(gHeard, (std::vector<std::string>{"l invisible"})) << "no frame needed";
  // The cube is still in view, but enabling only lists the renderer again; the pass has to set the
  // flag.
  r->SetEnabled(true);
  EXPECT_FALSE(r->isVisible());
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(r->isVisible());

  gHeard.clear();
  r->gameObject()->SetActive(false);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"l invisible"})) << "a disabled listener still hears it";
  Engine::Get().Step(0.02f);
  EXPECT_EQ(gHeard.size(), 1u) << "an inactive renderer is not tested";
}

TEST_F(RendererVisibilityTest, ItTakesACameraAndAMeshToBeSeen) {
  // Stands at the same place as the cube below, so the missing mesh is the only reason it stays
  // unseen.
  auto bare = Cube({0, 0, 0}, false);
  auto r = Cube({0, 0, 0});
  Engine::Get().Step(0.02f);
  EXPECT_FALSE(bare->isVisible()) << "nothing to draw";
  EXPECT_TRUE(r->isVisible());
  // The renderer stays enabled and listed here; it turns invisible because the pass finds no
  // camera for it.
  camera->SetEnabled(false);
  Engine::Get().Step(0.02f);
  EXPECT_FALSE(r->isVisible()) << "no enabled camera sees it";
  auto second = Engine::Get().CreateObject("Other");
  // The first camera stays disabled, and this one has the cube straight ahead once both are at x =
  // 100.
  second->transform().SetPosition({100, 0, -10});
  second->AddComponent<Camera>();
  r->gameObject()->transform().SetPosition({100, 0, 0});
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(r->isVisible()) << "any camera will do";
}

TEST_F(RendererVisibilityTest, AThrowingComponentIsLoggedAndTheOthersStillHear) {
  // Has to exist before the frame is stepped, because the exception is logged during that step.
  LogCapture capture;
  auto o = Engine::Get().CreateObject("Cube");
  o->AddComponent<MeshFilter>()->SetSharedMesh(UnitCube());
  o->AddComponent<MeshRenderer>();
  // With components told in the order they were added, the throw comes before the listener's turn,
  // so an exception that ended the loop would leave the list empty.
  o->AddComponent<Thrower>();
  o->AddComponent<Listener>()->tag = "after";
  Engine::Get().Step(0.02f);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"after visible"}));
  EXPECT_TRUE(capture.Contains(LogType::Exception, "listener failed"));
}

}  // namespace
}  // namespace qz::engine
