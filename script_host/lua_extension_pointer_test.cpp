// Point2World and Point2Local as scripts call them on a rectangle with a pointer event.
#include "script_host/lua_extension_pointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_classes.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

class LuaExtensionPointerTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
    BridgeTest::SetUp();
    qz::engine::RegisterEngineUiClasses();
  }
  template <class T>
  T Eval(const std::string& expr) {
    Run("__value = " + expr);
    return Get<T>("__value");
  }
};

// Without a press camera the ray runs from (x, y, -100) along +z: a rectangle in front of it is
// hit, one behind the ray's start or turned edge-on gives the zero vector.
TEST_F(LuaExtensionPointerTest, OverlayRayMeetsThePlaneOrGivesZero) {
  struct Case {
    const char* place;
    const char* world;
    const char* local;
  } cases[] = {
      {"rt.position = Vector3(300, 200, 0)", "(310.00, 190.00, 0.00)", "(10.00, -10.00)"},
      {"rt.position = Vector3(300, 200, 40); rt.localScale = Vector3(2, 2, 1)", "(310.00, 190.00, 40.00)",
       "(5.00, -5.00)"},
      {"rt.position = Vector3(300, 200, -200)", "(0.00, 0.00, 0.00)", "(0.00, 0.00)"},
      {"rt.position = Vector3(300, 200, 0); rt.eulerAngles = Vector3(0, 90, 0)", "(0.00, 0.00, 0.00)",
       "(0.00, 0.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Run(std::string(R"(
      rt = GameObject("Panel"):AddComponent("Image").rectTransform
      )") + c.place + R"(
      p = PointerEventData()
      p.position = Vector2(310, 190)
    )");
    EXPECT_EQ(Eval<std::string>("tostring(rt:Point2World(p))"), c.world);
    EXPECT_EQ(Eval<std::string>("tostring(rt:Point2Local(p))"), c.local);
    EXPECT_EQ(Eval<std::string>("tostring(LuaUsage.LuaExtension.Point2World(rt, p))"), c.world);
    EXPECT_EQ(Eval<std::string>("tostring(CS.LuaUsage.LuaExtension.Point2Local(rt, p))"), c.local);
  }
}

// The press camera's ray is used: the centre of the screen through an orthographic camera at the
// origin meets a rectangle at z = 10 in its middle.
TEST_F(LuaExtensionPointerTest, PressCameraRayIsUsed) {
  auto cam = qz::engine::Engine::Get().CreateObject("Main Camera")->AddComponent<qz::engine::Camera>();
  auto data = std::make_shared<qz::engine::PointerEventData>();
  data->position = {960, 540};
  data->pointerPressRaycast.eventCamera = cam;
  vm_->SetGlobal("p", data);
  Run(R"(
    rt = GameObject("Panel"):AddComponent("Image").rectTransform
    rt.position = Vector3(1, 2, 10)
    world = tostring(rt:Point2World(p))
    loc = tostring(rt:Point2Local(p))
  )");
  EXPECT_EQ(Eval<std::string>("world"), "(0.00, 0.00, 10.00)");
  EXPECT_EQ(Eval<std::string>("loc"), "(-1.00, -2.00)");
}

}  // namespace
}  // namespace LuaUsage
