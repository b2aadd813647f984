// The event system and pointer event data as scripts see them.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

// The fixture adds nothing of its own, so no event system exists until a test's script creates
// one.
class EventSystemLuaTest : public testing::UiScriptTest {};

TEST_F(EventSystemLuaTest, CurrentAndThreshold) {
  // The results are script globals, not locals, so that the Eval calls after the chunk can still
  // read them. `none` must be read before the component is added, while there is no current
  // system.
  Run(R"lua(
    none = EventSystem.current == nil
    es = GameObject("EventSystem"):AddComponent("EventSystem")
    same = EventSystem.current == es
    before = es.pixelDragThreshold
    es.pixelDragThreshold = 25
    after = es.pixelDragThreshold
    over = es:IsPointerOverGameObject()
  )lua");
  EXPECT_TRUE(Eval<bool>("none"));
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_EQ(Eval<int>("before"), 10);
  EXPECT_EQ(Eval<int>("after"), 25);
  EXPECT_FALSE(Eval<bool>("over"));
  // The C++ exception from SetPixelDragThreshold has to arrive as a script error that keeps its
  // text.
  EXPECT_NE(ErrorOf("es.pixelDragThreshold = -1").find("must not be negative"), std::string::npos);
}

TEST_F(EventSystemLuaTest, PointerEventDataReadsAndWritesItsValues) {
  // `fresh` is filled before any write, so it records the defaults of newly made data.
  Run(R"lua(
    local es = GameObject("EventSystem"):AddComponent("EventSystem")
    local target = GameObject("Target")
    e = PointerEventData(es)
    fresh = {e.position.x, e.dragging, e.button, e.pressEventCamera == nil, e.pointerCurrentRaycast.gameObject == nil}
    e.position = Vector2(12, 34)
    e.pressPosition = Vector2(1, 2)
    e.dragging = true
    e.pointerId = 2
    local r = e.pointerPressRaycast
    r.gameObject = target
    r.worldPosition = Vector3(5, 6, 7)
    untouched = e.pointerPressRaycast.gameObject == nil   -- a copy until assigned back
    e.pointerPressRaycast = r
    pressName = e.pointerPressRaycast.gameObject.name
    wz = e.pointerPressRaycast.worldPosition.z
    left = PointerEventData.InputButton.Left
  )lua");
  EXPECT_EQ(Eval<float>("fresh[1]"), 0);
  EXPECT_FALSE(Eval<bool>("fresh[2]"));
  // Script tables count from 1, so this is the third entry, the button, which reads as the number
  // 0 for Left.
  EXPECT_EQ(Eval<int>("fresh[3]"), 0);
  EXPECT_TRUE(Eval<bool>("fresh[4]"));
  EXPECT_TRUE(Eval<bool>("fresh[5]"));
  EXPECT_EQ(Eval<float>("e.position.y"), 34);
  EXPECT_EQ(Eval<float>("e.pressPosition.x"), 1);
  EXPECT_TRUE(Eval<bool>("e.dragging"));
  EXPECT_EQ(Eval<int>("e.pointerId"), 2);
  // `r` was already changed when this was read, which proves that the getter handed out a copy.
  EXPECT_TRUE(Eval<bool>("untouched"));
  EXPECT_EQ(Eval<std::string>("pressName"), "Target");
  EXPECT_EQ(Eval<float>("wz"), 7);
  EXPECT_EQ(Eval<int>("left"), 0);
}

}  // namespace
}  // namespace qz::engine
