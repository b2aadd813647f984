/*
 * Drives the bindings end to end: a script defines a global `OnGUI`, a C++ handler calls it in
 * each GUI pass, and the recorder shows what was drawn and supplies clicks and drags. Input is
 * queued between frames and takes effect in the next Frame(), after which the tests read the
 * script's globals back.
 */
#include "engine/gui/gui_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/vm.h"
#include "engine/engine_lua.h"
#include "engine/gui/gui_test_support.h"
#include "engine/log.h"

namespace qz::engine::gui {
namespace {

using Kind = GuiDrawCommand::Kind;

class GuiLuaTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The engine's types are added before the GUI's, and the Vm is created once both are in place.
    qz::lua::Bindings::Add(&RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterGuiLua);
    vm_ = qz::lua::Vm::Create();
  }
  void TearDown() override {
    // The handler goes first because its lambda calls into vm_; it must not be run after the Vm is
    // closed.
    handler_.reset();
    vm_->Close();
    GuiTest::TearDown();
  }
  // A handler whose OnGUI calls the script's global OnGUI.
  void Handle() {
    // `OnGUI` is looked up by name on every call, so a script that redefines it between frames is
    // picked up without a new handler.
    handler_ = std::make_unique<FnHandler>("script", [this] { vm_->GlobalFunction("OnGUI")->Call(); });
  }
  std::string Str(const char* name) { return vm_->Global(name)->As<std::string>(); }

  std::shared_ptr<qz::lua::Vm> vm_;
  std::unique_ptr<FnHandler> handler_;
};

TEST_F(GuiLuaTest, ScriptDrawsAWindowAndGetsClicks) {
  vm_->DoString(R"(
    rect = Rect(40, 40, 400, 300)
    scroll = Vector2(0, 0)
    collapse = false
    clicks = 0
    kinds = ""
    style = GUIStyle()
    style.fontSize = 20
    clear = GUIContent("Clear", "Clear the contents of the console.")
    function OnGUI()
      kinds = kinds .. EventType.__names[Event.current.type] .. " "
      rect = GUI.Window(123456, rect, function(id)
        scroll = GUILayout.BeginScrollView(scroll)
        GUI.contentColor = Color.red
        GUILayout.Label("red line", style)
        GUILayout.EndScrollView()
        GUI.contentColor = Color.white
        GUILayout.BeginHorizontal()
        if GUILayout.Button(clear) then clicks = clicks + 1 end
        collapse = GUILayout.Toggle(collapse, "Collapse", GUILayout.ExpandWidth(false))
        GUILayout.EndHorizontal()
        GUI.DragWindow(Rect(0, 0, 10000, 40))
      end, "Console")
    end
  )");
  Handle();
  Frame();
  // A frame without input runs two passes, and the script function runs once in each.
  EXPECT_EQ(Str("kinds"), "Layout Repaint ");
  const GuiDrawCommand* line = Recorder().FindDrawn("red line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->color, Color::red);
  EXPECT_EQ(line->rect, Rect(48, 60, 384, 24));  // 20 px text + 2 x 2 inset
  // The toggle is not expanded, so it keeps its own 80 pixels at the right end of the row: 352 +
  // 80 = 432, the same right edge as the label's 48 + 384. The button takes the rest, less the gap
  // of 4.
  EXPECT_EQ(Recorder().FindDrawn("Collapse")->rect, Rect(352, 312, 80, 18));

  // ClickOn finds its target in the frame already recorded, so a Frame() must have run before. All
  // three gestures are then played in the one Frame() below.
  Recorder().ClickOn("Clear");
  Recorder().ClickOn("Collapse");
  // The press at y 50 is 10 below the window's top at 40, inside the 40-high drag area; the move
  // by (10, 10) takes the window from (40, 40) to (50, 50).
  Recorder().Drag({100, 50}, {110, 60});
  Frame();
  EXPECT_EQ(vm_->Global("clicks")->As<int>(), 1);
  EXPECT_TRUE(vm_->Global("collapse")->As<bool>());
  vm_->DoString("result = tostring(rect)");
  EXPECT_EQ(Str("result"), "(x:50.00, y:50.00, width:400.00, height:300.00)");
  vm_->DoString("result = clear.tooltip .. '|' .. GUIContent('x').tooltip .. '|' .. tostring(Event.current)");
  EXPECT_EQ(Str("result"), "Clear the contents of the console.||nil");
}

TEST_F(GuiLuaTest, CallsOutsideAPassRaiseForTheScript) {
  vm_->DoString(R"(
    ok, err = pcall(function() GUILayout.Label("x") end)
    result = tostring(ok) .. " " .. err
  )");
  // The C++ exception reaches Lua as an ordinary error, so pcall returns false and the message.
  EXPECT_NE(Str("result").find("false"), std::string::npos);
  EXPECT_NE(Str("result").find("GUI calls are only valid inside a GUI pass"), std::string::npos);
}

TEST_F(GuiLuaTest, ScriptErrorInsideAWindowEndsThePassOnly) {
  LogCapture capture;
  vm_->DoString(R"(
    after = 0
    function OnGUI()
      GUI.Window(1, Rect(0, 0, 100, 100), function() error("window broke") end, "w")
      after = after + 1
    end
  )");
  Handle();
  Frame();
  // The error leaves `OnGUI` through `GUI.Window`, so the line after it is not reached in any
  // pass.
  EXPECT_EQ(vm_->Global("after")->As<int>(), 0);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "window broke"));
  // The next pass starts clean.
  vm_->DoString("function OnGUI() GUILayout.Label('ok') end");
  Frame();
  EXPECT_NE(Recorder().FindDrawn("ok"), nullptr);
}

}  // namespace
}  // namespace qz::engine::gui
