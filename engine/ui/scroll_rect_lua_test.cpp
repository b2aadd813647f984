// The scroll view as scripts build, read, set and listen to it, dragged through the input hook.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/input.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

// Builds the scene from a script and leaves sr, contentRt and heard as Lua globals for the tests.
// The content hangs from the viewport's top edge by its own top, so an anchored y of 0 is the top
// and 600, the hidden height, is the bottom.
class ScrollRectLuaTest : public testing::UiScriptTest {
 protected:
  void SetUp() override {
    testing::UiScriptTest::SetUp();
    // A 400 x 400 vertical view at the screen's centre over a content 1000 high.
    Run(R"lua(
      GameObject("EventSystem"):AddComponent("EventSystem")
      local canvas = GameObject("Canvas")
      canvas:AddComponent("Canvas")
      local function rect(name, parent)
        local go = GameObject(name)
        local rt = go:AddComponent("RectTransform")
        rt:SetParent(parent, false)
        return go, rt
      end
      local scrollGo, scrollRt = rect("Scroll", canvas.transform)
      scrollRt.sizeDelta = Vector2(400, 400)
      scrollGo:AddComponent("Image")
      local _, viewport = rect("Viewport", scrollRt)
      viewport.sizeDelta = Vector2(400, 400)
      local _, content = rect("Content", viewport)
      content.anchorMin = Vector2(0.5, 1)
      content.anchorMax = Vector2(0.5, 1)
      content.pivot = Vector2(0.5, 1)
      content.sizeDelta = Vector2(400, 1000)
      content.anchoredPosition = Vector2(0, 0)
      sr = scrollGo:AddComponent("ScrollRect")
      sr.content = content
      sr.viewport = viewport
      sr.horizontal = false
      heard = {}
      sr.onValueChanged:AddListener(function(v) heard[#heard + 1] = v end)
      contentRt = content
    )lua");
  }
  // The fixed step of 1/60 s also sets how far a fling travels per frame.
  void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(ScrollRectLuaTest, SettingsAndPositionsReadBackAsScriptsExpect) {
  // Lets the canvas phase lay out the scene before positions are read.
  Frame();
  Run(R"lua(
    defaults = {sr.vertical, sr.horizontal, sr.movementType, sr.elasticity, sr.inertia, sr.decelerationRate}
    elastic = ScrollRect.MovementType.Elastic
    sr.movementType = ScrollRect.MovementType.Clamped
    clamped = sr.movementType
    top = sr.verticalNormalizedPosition
    sr.verticalNormalizedPosition = 0.5
    y = contentRt.anchoredPosition.y
    sr.normalizedPosition = Vector2(0, 0)
    bottom = sr.normalizedPosition
    sr.velocity = Vector2(0, 30)
    v = sr.velocity.y
    sr:StopMovement()
    stopped = sr.velocity.y
    view = sr.viewRect.gameObject.name
  )lua");
  EXPECT_TRUE(Eval<bool>("defaults[1]"));
  // Not the C++ default, which is true: the fixture's script switched the horizontal axis off.
  EXPECT_FALSE(Eval<bool>("defaults[2]"));
  EXPECT_EQ(Eval<int>("defaults[3]"), 1);
  EXPECT_FLOAT_EQ(Eval<float>("defaults[4]"), 0.1f);
  EXPECT_TRUE(Eval<bool>("defaults[5]"));
  EXPECT_FLOAT_EQ(Eval<float>("defaults[6]"), 0.135f);
  EXPECT_EQ(Eval<int>("elastic"), 1);
  EXPECT_EQ(Eval<int>("clamped"), 2);
  EXPECT_FLOAT_EQ(Eval<float>("top"), 1);
  // Half of the hidden 600 units, read back in the same script without a frame in between.
  EXPECT_NEAR(Eval<float>("y"), 300, 1e-3);
  EXPECT_NEAR(Eval<float>("bottom.y"), 0, 1e-5);
  EXPECT_FLOAT_EQ(Eval<float>("v"), 30);
  EXPECT_FLOAT_EQ(Eval<float>("stopped"), 0);
  EXPECT_EQ(Eval<std::string>("view"), "Viewport");
  // A listener that is not a function is refused when it is added, not when the event fires.
  EXPECT_NE(ErrorOf("sr.onValueChanged:AddListener(5)").find("function expected"), std::string::npos);
}

TEST_F(ScrollRectLuaTest, ADragThroughTheInputHookIsHeardAsNormalizedPositions) {
  Frame();
  Run("QzStandIn.Input.Press(960, 540)");
  Frame();
  Run("QzStandIn.Input.Move(960, 550)");
  Frame();
  // This move starts the drag, and the content's start is noted at pointer y 550. The initial
  // layout is not heard either, as the canvas phase took it as already notified.
  EXPECT_EQ(Eval<int>("#heard"), 0) << "past the threshold, nothing has moved yet";
  Run("QzStandIn.Input.Move(960, 670)");
  Frame();
  EXPECT_EQ(Eval<int>("#heard"), 1);
  // From 550 to 670 the content follows by 120 of the 600 hidden units, so the position drops from
  // 1 to 0.8.
  EXPECT_NEAR(Eval<float>("heard[1].y"), 1 - 120.0f / 600.0f, 1e-5);
  EXPECT_EQ(Eval<std::string>("getmetatable(heard[1]) == getmetatable(Vector2(0, 0)) and 'Vector2' or '?'"), "Vector2");
  Run("QzStandIn.Input.Release()");
  Frame();
  // The drag frame moved 120 units in 1/60 s, or 7200 units/s, and a sixth of that, 1200, became
  // the velocity. Inertia therefore moves the content about 19 units more in this frame.
  EXPECT_GT(Eval<int>("#heard"), 1) << "the fling goes on after the release";
  EXPECT_GT(Eval<float>("contentRt.anchoredPosition.y"), 120);
}

}  // namespace
}  // namespace qz::engine
