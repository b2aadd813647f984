// Camera and Plane as scripts use them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/vm.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/engine_vm_test_support.h"
#include "engine/screen.h"

namespace qz::engine {
namespace {

// Fixes the screen at 800 x 400, giving an aspect of 2, on which the expected numbers in these
// tests rest. The base SetUp runs first, before the engine is used.
class CameraLuaTest : public testing::EngineVmTest {
 protected:
  void SetUp() override {
    EngineVmTest::SetUp();
    Engine::Get().screen().SetSize(800, 400);
    StartVm();
  }
  double Num(const std::string& expr) { return Eval<double>(expr); }
  // The fallback text "no error" contains none of the expected messages, so code that fails to
  // raise fails its case.
  std::string ErrorOf(const std::string& code) { return LuaErrorOf(code, "no error"); }
};

// The camera stays at the origin without rotation, so world and camera space coincide and the
// numbers can be worked out by hand.
TEST_F(CameraLuaTest, ScriptsConvertPointsThroughTheMainCamera) {
  // Asked before a camera exists, to show that the empty handle arrives as nil.
  EXPECT_EQ(Num("Camera.main == nil and 1 or 0"), 1);
  Engine::Get().CreateObject("Main Camera")->AddComponent<Camera>();
  // Results are Lua globals on purpose, since the expressions evaluated below cannot see a chunk's
  // locals. Pixel (600, 300) is viewport (0.75, 0.75). Orthographic size 5 gives half extents of
  // 10 and 5, hence w1 = (5, 2.5, 1); a field of view of 90 at depth 4 gives 8 and 4, hence w2 =
  // (4, 2, 4). The Vector2 brings no depth, so fromV2 lands on the camera's position.
  vm->DoString(R"(
    cam = Camera.main
    ortho = cam.orthographic
    size = cam.orthographicSize
    w1 = cam:ScreenToWorldPoint(Vector3(600, 300, 1))
    cam.orthographic = false
    cam.fieldOfView = 90
    w2 = cam:ScreenToWorldPoint(Vector3(600, 300, 4))
    s2 = cam:WorldToScreenPoint(Vector3(4, 2, 4))
    v2 = cam:ScreenToViewportPoint(Vector3(200, 100, 3))
    s3 = cam:ViewportToScreenPoint(Vector3(0.5, 1, 2))
    w3 = cam:ViewportToWorldPoint(Vector3(1, 1, 10))
    v3 = cam:WorldToViewportPoint(Vector3(20, 10, 10))
    fromV2 = cam:ScreenToWorldPoint(Vector2(123, 45))
  )");
  EXPECT_TRUE(vm->Globals().Get<bool>("ortho"));
  struct Case {
    const char* expr;
    double value;
  };
  const Case cases[] = {
      {"size", 5},      {"w1.x", 5},        {"w1.y", 2.5},      {"w1.z", 1},      {"w2.x", 4},   {"w2.y", 2},
      {"w2.z", 4},      {"s2.x", 600},      {"s2.y", 300},      {"s2.z", 4},      {"v2.x", 0.25}, {"v2.y", 0.25},
      {"v2.z", 3},      {"s3.x", 400},      {"s3.y", 400},      {"s3.z", 2},      {"w3.x", 20},  {"w3.y", 10},
      {"v3.x", 1},      {"v3.y", 1},        {"v3.z", 10},       {"fromV2.x", 0},  {"fromV2.z", 0},
      {"cam.aspect", 2}, {"cam.pixelWidth", 800}, {"cam.pixelRect.height", 400}, {"Camera.allCamerasCount", 1},
      {"#Camera.allCameras", 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(Num(c.expr), c.value, 1e-4) << c.expr;
  EXPECT_EQ(Num("getmetatable(w2) == getmetatable(Vector3.zero) and 1 or 0"), 1) << "results are Vector3 values";
}

TEST_F(CameraLuaTest, ARayFromThePointerMeetsAPlane) {
  Engine::Get().CreateObject("Main Camera")->AddComponent<Camera>();
  vm->DoString(R"(
    local cam = Camera.main
    cam.orthographic = false
    cam.fieldOfView = 90
    ray = cam:ScreenPointToRay(Vector3(800, 400, 0))
    local plane = Plane(Vector3(0, 0, -1), Vector3(0, 0, 10))
    hit, enter = plane:Raycast(ray)
    point = ray.origin + ray.direction * enter
    missed, behind = Plane(Vector3(0, 0, 1), Vector3(0, 0, -10)):Raycast(ray)
    orthoRay = (function() cam.orthographic = true return cam:ScreenPointToRay(Vector3(600, 300, 0)) end)()
  )");
  EXPECT_TRUE(vm->Globals().Get<bool>("hit"));
  EXPECT_FALSE(vm->Globals().Get<bool>("missed"));
  struct Case {
    const char* expr;
    double value;
  };
  // The expected direction has unit length: (0.6, 0.3, 0.3) has the squared length 0.36 + 0.09 +
  // 0.09 = 0.54, hence the division by its root.
  const Case cases[] = {
      {"ray.origin.x", 0.6},   {"ray.origin.y", 0.3},    {"ray.origin.z", 0.3}, {"ray.direction.z", 0.3 / std::sqrt(0.54)},
      {"point.x", 20},         {"point.y", 10},          {"point.z", 10},       {"behind < 0 and 1 or 0", 1},
      {"orthoRay.origin.x", 5}, {"orthoRay.direction.z", 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(Num(c.expr), c.value, 1e-3) << c.expr;
}

// Tries both excluded limits of the field of view, a zero size, a NaN (0/0 in Lua) and a number
// where a Vector3 is needed.
TEST_F(CameraLuaTest, BadCameraSettingsRaiseAndChangeNothing) {
  auto cam = Engine::Get().CreateObject("Main Camera")->AddComponent<Camera>();
  struct Case {
    const char* code;
    const char* needle;
  };
  const Case cases[] = {
      {"Camera.main.fieldOfView = 180", "Camera.fieldOfView must be between 0 and 180 degrees"},
      {"Camera.main.fieldOfView = 0", "Camera.fieldOfView must be between 0 and 180 degrees"},
      {"Camera.main.orthographicSize = 0", "Camera.orthographicSize must be above 0"},
      {"Camera.main.nearClipPlane = 0/0", "Camera.nearClipPlane must be a finite number"},
      {"Camera.main:ScreenToWorldPoint(5)", "Vector3 expected"},
  };
  for (const auto& c : cases) {
    const std::string e = ErrorOf(c.code);
    EXPECT_NE(e.find(c.needle), std::string::npos) << c.code << ": " << e;
  }
  // Both fields must still hold their defaults, which shows that the checks ran before the
  // assignments.
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
}

}  // namespace
}  // namespace qz::engine
