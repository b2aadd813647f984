/*
 * Checks the screen's defaults, its argument limits, its reset and its read-only view from
 * scripts. The tests share one engine, which the fixture resets before and after each, so a size
 * set in one doesn't reach the next.
 */
#include "engine/screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"

namespace qz::engine {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // Bound while the fixture is constructed, before SetUp resets the engine, so the tests count on
  // Engine::Reset keeping the same Screen object.
  Screen& screen = Engine::Get().screen();
};

TEST_F(ScreenTest, DefaultsToAFullHdLandscapeScreen) {
  EXPECT_EQ(screen.width(), 1920);
  EXPECT_EQ(screen.height(), 1080);
  EXPECT_FLOAT_EQ(screen.dpi(), 160.0f);
  EXPECT_FLOAT_EQ(screen.aspect(), 16.0f / 9.0f);
}

TEST_F(ScreenTest, SizeIsCheckedSideBySide) {
  struct Case {
    int w, h;
    bool ok;
  };
  const Case cases[] = {
      {1, 1, true},         {2160, 1080, true}, {16384, 16384, true}, {0, 1080, false},
      {1920, 0, false},     {-1, 5, false},     {16385, 100, false},  {100, 16385, false},
  };
  for (const auto& c : cases) {
    // Starts from the defaults again, so the width check after a refusal doesn't see the size an
    // earlier case set.
    screen.Reset();
    if (c.ok) {
      screen.SetSize(c.w, c.h);
      EXPECT_EQ(screen.width(), c.w);
      EXPECT_EQ(screen.height(), c.h);
    } else {
      EXPECT_THROW(screen.SetSize(c.w, c.h), std::invalid_argument) << c.w << "x" << c.h;
      EXPECT_EQ(screen.width(), 1920) << "a refused size changes nothing";
    }
  }
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(screen.SetDpi(bad), std::invalid_argument) << bad;
  }
}

TEST_F(ScreenTest, ResetRestoresTheDefaults) {
  screen.SetSize(800, 600);
  screen.SetDpi(480.0f);
  Engine::Reset();
  EXPECT_EQ(Engine::Get().screen().width(), 1920);
  EXPECT_FLOAT_EQ(Engine::Get().screen().dpi(), 160.0f);
}

TEST_F(ScreenTest, ScriptsReadTheSizeButCannotWriteIt) {
  qz::lua::Bindings::Add(&RegisterEngineLua);
  auto vm = qz::lua::Vm::Create();
  screen.SetSize(2160, 1080);
  screen.SetDpi(420.0f);
  vm->DoString("w, h, dpi, cw = Screen.width, Screen.height, Screen.dpi, CS.Screen.width");
  auto g = vm->Globals();
  EXPECT_EQ(g.Get<int>("w"), 2160);
  EXPECT_EQ(g.Get<int>("h"), 1080);
  EXPECT_FLOAT_EQ(g.Get<float>("dpi"), 420.0f);
  EXPECT_EQ(g.Get<int>("cw"), 2160);
  // math.type tells Lua's integer subtype from a float, so a width passed as 2160.0 would fail
  // here.
  vm->DoString("isInt = math.type(Screen.width) == 'integer'");
  EXPECT_TRUE(g.Get<bool>("isInt"));
  // The assignment raises a Lua error because the property is registered with a getter only.
  EXPECT_THROW(vm->DoString("Screen.width = 5"), qz::lua::LuaError);
  vm->Close();
}

}  // namespace
}  // namespace qz::engine
