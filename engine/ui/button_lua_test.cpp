// Buttons as scripts use them: a listener added from Lua, clicked through the input hook.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

class ButtonLuaTest : public testing::UiScriptTest {
 protected:
  void SetUp() override {
    testing::UiScriptTest::SetUp();
    // A 200 x 100 button in the middle of a 1920 x 1080 overlay canvas.
    Run(R"lua(
      GameObject("EventSystem"):AddComponent("EventSystem")
      local canvasGo = GameObject("Canvas")
      canvasGo:AddComponent("Canvas")
      buttonGo = GameObject("OK")
      buttonGo.transform:SetParent(canvasGo.transform, false)
      buttonGo:AddComponent("Image")
      buttonGo.transform.sizeDelta = Vector2(200, 100)
      button = buttonGo:AddComponent("Button")
      clicks = {}
      function Tap(x, y)
        QzStandIn.Input.Press(x, y)
        QzStandIn.Input.Release()
      end
    )lua");
    // Runs frame 1, so the first step inside a test is frame 2.
    engine.Step(0.1f);
  }
};

// Tap hands over press and release in one call, yet they take effect in successive frames, so each
// tap needs two steps before its click can be counted. The point (960, 540) is the screen centre,
// where the button sits.
TEST_F(ButtonLuaTest, ClickThroughTheInputHookCallsTheListenerInThatFrame) {
  Run(R"lua(
    button.onClick:AddListener(function() clicks[#clicks + 1] = Time.frameCount end)
    Tap(960, 540)
  )lua");
  engine.Step(0.1f);  // frame 2: the touch begins
  EXPECT_EQ(Eval<int>("#clicks"), 0);
  engine.Step(0.1f);  // frame 3: it ends, and the click comes with it
  EXPECT_EQ(Eval<int>("#clicks"), 1);
  EXPECT_EQ(Eval<int>("clicks[1]"), 3);
  // This tap also gets its two steps, so an unchanged count means a miss and not a click still on
  // its way.
  Run("Tap(10, 10)");  // outside
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(Eval<int>("#clicks"), 1);
}

// The first Invoke appends a, b, a in the order of adding, duplicates included. Removing a drops
// both of its entries, and removing a fresh function matches nothing, so the second Invoke appends
// only b. The third finds no listeners.
TEST_F(ButtonLuaTest, ListenersAreRemovedByTheSameFunctionAndInvokedFromScripts) {
  Run(R"lua(
    local function a() clicks[#clicks + 1] = "a" end
    local function b() clicks[#clicks + 1] = "b" end
    local ev = button.onClick
    ev:AddListener(a)
    ev:AddListener(b)
    ev:AddListener(a)
    ev:Invoke()
    ev:RemoveListener(a)      -- every entry of that function
    ev:RemoveListener(function() end)
    ev:Invoke()
    ev:RemoveAllListeners()
    ev:Invoke()
    got = table.concat(clicks, ",")
  )lua");
  EXPECT_EQ(Eval<std::string>("got"), "a,b,a,b");
  // A nil listener raises an error at the call, and its message names the method.
  EXPECT_EQ(ErrorOf("button.onClick:AddListener(nil)").find("AddListener") != std::string::npos, true);
}

// The listener's error ends up in the log as an exception and does not escape from Step. The
// second tap shows that later input still reaches a working listener.
TEST_F(ButtonLuaTest, AFailingListenerIsLoggedAndTheInputGoesOn) {
  Run(R"lua(
    button.onClick:AddListener(function() error("boom") end)
    Tap(960, 540)
  )lua");
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "boom"));
  Run(R"lua(
    button.onClick:RemoveAllListeners()
    button.onClick:AddListener(function() clicks[#clicks + 1] = 1 end)
    Tap(960, 540)
  )lua");
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(Eval<int>("#clicks"), 1);
}

// The same tap at the centre would count one click if the flag were on.
TEST_F(ButtonLuaTest, InteractableOffKeepsTheClick) {
  Run(R"lua(
    button.onClick:AddListener(function() clicks[#clicks + 1] = 1 end)
    button.interactable = false
    Tap(960, 540)
  )lua");
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(Eval<int>("#clicks"), 0);
}

}  // namespace
}  // namespace qz::engine
