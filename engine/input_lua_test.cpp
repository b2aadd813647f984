// Input and its test hook as scripts use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/engine_vm_test_support.h"
#include "engine/input.h"

namespace qz::engine {
namespace {

class InputLuaTest : public testing::EngineVmTest {
 protected:
  void SetUp() override {
    EngineVmTest::SetUp();
    // The feeding hook is passed in here; without it the scripts below could read input but not
    // queue any.
    StartVm({&RegisterInputStandInLua});
  }
  // Gives "no error" for code that runs through, so the search for an expected message then fails.
  std::string ErrorOf(const std::string& code) { return LuaErrorOf(code, "no error"); }
};

// Follows input through three frames: one pointer pressed, then moved while a second joins, then
// both released.
TEST_F(InputLuaTest, APressFromTheHookIsSeenByTheScriptsForOneFrame) {
  vm->DoString("QzStandIn.Input.Press(100, 200)");
  EXPECT_FALSE(Eval<bool>("Input.GetMouseButtonDown(0)"));  // queued until the next input phase
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(Eval<bool>("Input.GetMouseButtonDown(0)"));
  EXPECT_TRUE(Eval<bool>("CS.Input.GetMouseButton(0)"));
  EXPECT_FALSE(Eval<bool>("Input.GetMouseButton(1)"));
  EXPECT_EQ(Eval<int>("Input.touchCount"), 1);
  EXPECT_TRUE(Eval<bool>("Input.GetTouch(0).phase == TouchPhase.Began"));
  EXPECT_EQ(Eval<int>("Input.GetTouch(0).fingerId"), 0);
  EXPECT_TRUE(Eval<bool>("Input.mousePosition == Vector3(100, 200, 0)"));
  // Equal metatables show that scripts get the same Vector3 type as they build themselves.
  EXPECT_TRUE(Eval<bool>("getmetatable(Input.mousePosition) == getmetatable(Vector3.zero)"));
  // Pointer 0 goes from x 100 to 110, so its delta is 10,0. Pointer 1 is pressed later, so it
  // takes index 1 and the mouse stays with pointer 0.
  vm->DoString("QzStandIn.Input.Move(110, 200) QzStandIn.Input.Press(5, 5, 1) QzStandIn.Input.Acceleration(0, 0.5, -1)");
  Engine::Get().Step(0.02f);
  EXPECT_FALSE(Eval<bool>("Input.GetMouseButtonDown(0)"));
  EXPECT_EQ(Eval<int>("Input.touchCount"), 2);
  EXPECT_TRUE(Eval<bool>("Input.GetTouch(0).phase == TouchPhase.Moved"));
  EXPECT_TRUE(Eval<bool>("Input.GetTouch(0).position == Vector2(110, 200)"));
  EXPECT_TRUE(Eval<bool>("Input.GetTouch(0).deltaPosition == Vector2(10, 0)"));
  EXPECT_TRUE(Eval<bool>("getmetatable(Input.GetTouch(0).position) == getmetatable(Vector2.zero)"));
  EXPECT_TRUE(Eval<bool>("Input.mousePosition.x == 110 and Input.acceleration == Vector3(0, 0.5, -1)"));
  // A copy: changing it changes nothing in the engine.
  EXPECT_TRUE(Eval<bool>("(function() local p = Input.mousePosition p.x = 1 return Input.mousePosition.x == 110 end)()"));
  EXPECT_EQ(Eval<int>("Input.GetTouch(1).fingerId"), 1);
  // Release() without arguments ends pointer 0 in place. The mouse goes up with the second
  // release, when no pointer is held any more. Pointer 1 was pressed a frame earlier, so it shows
  // Ended at once instead of one frame late.
  vm->DoString("QzStandIn.Input.Release() QzStandIn.Input.Release(1)");
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(Eval<bool>("Input.GetMouseButtonUp(0)"));
  EXPECT_TRUE(Eval<bool>("Input.GetTouch(1).phase == TouchPhase.Ended"));
}

TEST_F(InputLuaTest, KeysByNameOrKeyCode) {
  // One key is fed by name and one by number, and both are read back in either form.
  vm->DoString("QzStandIn.Input.Key('escape', true) QzStandIn.Input.Key(KeyCode.BackQuote, true)");
  Engine::Get().Step(0.02f);
  struct Case {
    const char* expr;
    bool value;
  };
  // The unlisted number 12345 is expected to read false, where an unknown name would raise an
  // error.
  const Case cases[] = {
      {"Input.GetKeyDown('escape')", true},      {"Input.GetKeyDown(KeyCode.Escape)", true},
      {"Input.GetKey(KeyCode.BackQuote)", true}, {"Input.GetKeyDown('`')", true},
      {"Input.GetKey('space')", false},          {"Input.GetKeyUp(KeyCode.Escape)", false},
      {"Input.GetKey(12345)", false},            {"KeyCode.Escape == 27 and KeyCode.A == 97", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<bool>(c.expr), c.value) << c.expr;
  vm->DoString("QzStandIn.Input.Key('escape', false)");
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(Eval<bool>("Input.GetKeyUp('escape') and not Input.GetKey('escape')"));
}

TEST_F(InputLuaTest, ScriptMistakesRaiseErrorsNamingTheValue) {
  struct Case {
    const char* code;
    const char* needle;
  };
  // 0/0 is NaN in Lua, which passes the binding as a number and is refused by the finite check in
  // Input::Move. Pointer 10 is one past the last valid one.
  const Case cases[] = {
      {"Input.GetKeyDown('Escape')", "unknown key name \"Escape\""},
      {"QzStandIn.Input.Key('nokey', true)", "unknown key name \"nokey\""},
      {"QzStandIn.Input.Key(0, true)", "not a KeyCode: 0"},
      {"Input.GetMouseButton(7)", "mouse button must be 0 to 6"},
      {"Input.GetTouch(0)", "touch index 0 out of range"},
      {"QzStandIn.Input.Press(1, 2, 10)", "pointer must be 0 to 9"},
      {"QzStandIn.Input.Move(0/0, 1)", "finite"},
  };
  for (const auto& c : cases) EXPECT_NE(ErrorOf(c.code).find(c.needle), std::string::npos) << c.code << ": " << ErrorOf(c.code);
  // The feed calls above threw before their push, so nothing is left for the next frame.
  EXPECT_EQ(Engine::Get().input().queued(), 0u);
}

}  // namespace
}  // namespace qz::engine
