/*
 * Checks which script operations LuaBehaviourProxy calls, in what order and with what argument. A
 * test builds objects and recorder tables in Lua through Run, brings about the engine moments with
 * Frame or a direct Engine call, and compares the text of the Lua global `heard`. Components are
 * kept in Lua globals such as `p` when a later Run has to reach them again. Exceptions raised
 * inside a moment end up in the engine's log, so the error tests read them from a LogCapture that
 * must exist before the frame runs.
 */
#include "script_host/lua_behaviour_proxy.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/time.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;
using qz::engine::LogCapture;

// Every table records its calls as "<tag>.<operation>[:arg]" in the global `heard`, joined by
// spaces, so a test reads what reached the scripts in order.
constexpr const char* kRecorder = R"(
  heard = {}
  function Said() return table.concat(heard, " ") end
  function Recorder(tag)
    local t = {}
    for _, op in ipairs({"OnStart", "OnWake", "OnDestroyed", "OnEnabled", "OnDisabled", "OnFrame",
                         "OnFixedStep", "OnLateFrame", "OnGuiPass", "OnAppQuit", "OnAppFocus", "OnAppPause"}) do
      t[op] = function(self, arg)
        assert(self == t, "called with the table first")
        heard[#heard + 1] = tag .. "." .. op .. (arg ~= nil and (":" .. tostring(arg)) or "")
      end
    end
    return t
  end
)";

class ProxyTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The base set-up comes first, because the recorder is loaded into the script machine that the
    // tests then use.
    Run(kRecorder);
  }
  std::string Said() { return vm_->GlobalFunction("Said")->Call<std::string>(); }
  // Puts a new table in the global. Recorders made earlier go on working, since their operations
  // look up `heard` at each call and do not keep the old table.
  void Clear() { Run("heard = {}"); }
};

TEST_F(ProxyTest, WakeReachesATableSetWhileInactiveAndStartATableSetInTheSameFrame) {
  Run(R"(
    local sleeping = GameObject("Sleeping")
    sleeping:SetActive(false)
    local p = sleeping:AddComponent("LuaBehaviourProxy")
    p:SetProxyLite(Recorder("a"))
    sleeping:SetActive(true)
    local awake = GameObject("Awake")
    local q = awake:AddComponent("LuaBehaviourProxy")  -- wakes here, before any table is set
    q:SetProxyLite(Recorder("b"))
  )");
  // Table a was set while its object was inactive, so waking waited for SetActive(true). Component
  // b woke inside AddComponent, one line before its table was set, and that moment is not made up
  // later.
  EXPECT_EQ(Said(), "a.OnWake");
  Frame();
  // Start waits for the next frame, by which time both tables are set. The second frame below
  // shows that it does not come again.
  EXPECT_EQ(Said(), "a.OnWake a.OnStart b.OnStart");
  Frame();
  EXPECT_EQ(Said(), "a.OnWake a.OnStart b.OnStart");
}

TEST_F(ProxyTest, LifeMomentsReachTheLifeTable) {
  Run(R"(
    go = GameObject("P")
    p = go:AddComponent("LuaBehaviourProxy")
    p:SetProxyLife(Recorder("life"))
    p.enabled = false
    p.enabled = true
    go:SetActive(false)
    go:SetActive(true)
  )");
  // The first enabling happened inside AddComponent, before the life table was set, and so is
  // missing here. The four entries come from switching the component and then the whole object off
  // and on.
  EXPECT_EQ(Said(), "life.OnDisabled life.OnEnabled life.OnDisabled life.OnEnabled");
  Clear();
  Run("Object.Destroy(go)");
  Frame();
  // Destroy takes effect during the frame, and a component that is still enabled is disabled
  // before it is destroyed.
  EXPECT_EQ(Said(), "life.OnDisabled life.OnDestroyed");
}

TEST_F(ProxyTest, UpdateMomentsFollowTheirFlags) {
  // The expectations below need exactly one fixed step in each frame they count, so the step
  // length is set here instead of relying on the engine's current value.
  qz::engine::Time::SetFixedDeltaTime(0.02f);
  Run(R"(
    p = GameObject("P"):AddComponent("LuaBehaviourProxy")
    p:SetProxyUpdate(Recorder("u"), true, false, false)
  )");
  Frame();
  Frame();
  EXPECT_EQ(Said(), "u.OnFrame u.OnFrame");
  Clear();
  // The flags can be changed through the properties while the table stays set; the next frame
  // already follows them.
  Run("p.EnableLateUpdate = true; p.EnableFixUpdate = true");
  Frame();
  // The order is the engine's (fixed step, frame, late frame), not the order in which the flags
  // were set.
  EXPECT_EQ(Said(), "u.OnFixedStep u.OnFrame u.OnLateFrame");
  Clear();
  Run("p.EnableUpdate = false");
  Frame();
  EXPECT_EQ(Said(), "u.OnFixedStep u.OnLateFrame");
  Clear();
  // Reset drops the table and keeps the flags: nothing is called, the flags still read true.
  Run("p:ResetUpdate(); late, fixed = p.EnableLateUpdate, p.EnableFixUpdate");
  Frame();
  EXPECT_EQ(Said(), "");
  EXPECT_TRUE(Get<bool>("late"));
  EXPECT_TRUE(Get<bool>("fixed"));
}

TEST_F(ProxyTest, ANilTableChangesNothingFlagsIncluded) {
  Run(R"(
    p = GameObject("P"):AddComponent("LuaBehaviourProxy")
    p:SetProxyUpdate(nil, true, true, true)
    anyFlag = p.EnableUpdate or p.EnableLateUpdate or p.EnableFixUpdate
    p:SetProxyLite(nil); p:SetProxyLife(nil); p:SetProxyFocus(nil); p:SetProxyApp(nil)
    unset = p._ProxyLite == nil and p._ProxyLife == nil and p._ProxyFocus == nil and p._ProxyApp == nil
    p:SetProxyFocus(Recorder("f"))
    p:SetProxyFocus(nil)
  )");
  // All three flags were passed as true, yet they stay false, because the nil table makes the
  // whole call do nothing.
  EXPECT_FALSE(Get<bool>("anyFlag"));
  EXPECT_TRUE(Get<bool>("unset"));
  Engine::Get().ApplicationFocus(false);
  EXPECT_EQ(Said(), "f.OnAppFocus:false") << "a nil table kept the earlier one";
}

TEST_F(ProxyTest, FocusAndPauseCarryTheirState) {
  Run("p = GameObject('P'):AddComponent('LuaBehaviourProxy'); p:SetProxyFocus(Recorder('f'))");
  Engine::Get().ApplicationFocus(false);
  Engine::Get().ApplicationPause(true);
  Engine::Get().ApplicationPause(false);
  Engine::Get().ApplicationFocus(true);
  // The recorder leaves out the argument only when it is nil, so a false state still shows as
  // ":false".
  EXPECT_EQ(Said(), "f.OnAppFocus:false f.OnAppPause:true f.OnAppPause:false f.OnAppFocus:true");
  Clear();
  Run("p:ResetFocus()");
  Engine::Get().ApplicationFocus(false);
  EXPECT_EQ(Said(), "");
}

// Quit handlers: one per SetProxyApp that ResetApp has not undone, each with its own table, also
// after the component was destroyed. The GUI operation is never called.
TEST_F(ProxyTest, QuitHandlersRunOncePerSubscriptionNotUndone) {
  struct Case {
    const char* name;
    const char* script;
    const char* expected;
  };
  // In "each keeps its table" the second call replaces the application table, yet a is still
  // called through its own subscription. In "reset removes the newest" the subscriptions are A
  // then B; ResetApp drops B and leaves A.
  const Case cases[] = {
      {"twice", "p:SetProxyApp(A); p:SetProxyApp(A)", "a.OnAppQuit a.OnAppQuit"},
      {"twice, one reset", "p:SetProxyApp(A); p:SetProxyApp(A); p:ResetApp()", "a.OnAppQuit"},
      {"each keeps its table", "p:SetProxyApp(A); p:SetProxyApp(B)", "a.OnAppQuit b.OnAppQuit"},
      {"reset removes the newest", "p:SetProxyApp(A); p:SetProxyApp(B); p:ResetApp()", "a.OnAppQuit"},
      {"reset without subscription", "p:ResetApp(); p:SetProxyApp(A); p:ResetApp(); p:ResetApp()", ""},
      {"destroyed component", "p:SetProxyApp(A); Object.DestroyImmediate(p.gameObject)", "a.OnAppQuit"},
      {"reset table only", "p:SetProxyApp(A); p:ResetApp(); app = p._ProxyApp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Quitting subscriptions outlive their component, so without a new engine the handlers of
    // earlier cases would answer in this one too.
    Engine::Reset();
    // The machine is fetched again after the reset, before anything runs in it. Loading the
    // recorder then defines its functions for this case and empties `heard`.
    vm_ = LuaEnvManager::Instance()->LuaEnv();
    Run(kRecorder);
    Run("A, B = Recorder('a'), Recorder('b'); p = GameObject('P'):AddComponent('LuaBehaviourProxy')");
    Run(c.script);
    Engine::Get().ApplicationQuit();
    EXPECT_EQ(Said(), c.expected);
  }
}

TEST_F(ProxyTest, AMissingOperationIsLoggedEachMomentAndNothingIsCleared) {
  Run(R"(
    p = GameObject("P"):AddComponent("LuaBehaviourProxy")
    p:SetProxyUpdate({}, true, false, false)
  )");
  for (int frame = 0; frame < 2; ++frame) {
    // A new capture per frame keeps the counts apart: one exception in the first frame and one
    // more in the second show that the failing table is still being called.
    LogCapture cap;
    Frame();
    const auto errors = testing::Exceptions(cap);
    // This must be an ASSERT, since errors[0] below does not exist when the list is empty.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no such function OnFrame"), std::string::npos) << errors[0];
  }
  Run("still = p.EnableUpdate and p._ProxyUpdate ~= nil");
  EXPECT_TRUE(Get<bool>("still"));
}

TEST_F(ProxyTest, AScriptErrorLeavesTheMomentAsAnException) {
  Run(R"(
    p = GameObject("P"):AddComponent("LuaBehaviourProxy")
    p:SetProxyUpdate({OnFrame = function() error("frame failed") end}, true, false, false)
  )");
  LogCapture cap;
  Frame();
  const auto errors = testing::Exceptions(cap);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("frame failed"), std::string::npos);
  // The message was checked above; the script's own traceback is held apart from it, in the
  // entry's stackTrace.
  for (const auto& e : cap.Entries()) {
    if (e.type == qz::engine::LogType::Exception) {
      EXPECT_NE(e.stackTrace.find("stack traceback"), std::string::npos) << e.stackTrace;
    }
  }
}

// The operation is whatever the table answers at that moment: replaced, removed, shadowed or
// restored between frames, on a plain table and on an instance of a script class.
TEST_F(ProxyTest, AnOperationChangedBetweenFramesIsTheOneCalled) {
  struct Case {
    const char* name;
    const char* setup;  // defines `host`, the table whose OnFrame the steps change, and `tab`
  };
  // Only in the first case does the table itself hold the operation. In the others it is found
  // through one or more __index steps, so a function remembered from an earlier frame would miss a
  // change made in the class.
  const Case cases[] = {
      {"plain table", "tab = {}; host = tab"},
      {"class instance", "host = {}; host.__index = host; tab = setmetatable({}, host)"},
      {"class of a class", "local base = {}; base.__index = base; host = setmetatable({}, base); host.__index = host;"
                           "tab = setmetatable({}, host)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Run(c.setup);
    Run(R"(
      host.OnFrame = function(self) heard[#heard + 1] = "one" end
      p = GameObject("P"):AddComponent("LuaBehaviourProxy")
      p:SetProxyUpdate(tab, true, false, false)
    )");
    Frame();
    // The assert checks that the instance is passed as self, even when the function belongs to its
    // class.
    Run(R"(host.OnFrame = function(self) assert(self == tab); heard[#heard + 1] = "two" end)");
    Frame();
    // Nothing further along the chain defines OnFrame either (`base` is empty), so the lookup ends
    // in nil.
    Run("host.OnFrame = nil");
    {
      LogCapture cap;
      Frame();
      const auto errors = testing::Exceptions(cap);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "no such function OnFrame");
    }
    Run(R"(host.OnFrame = function(self) heard[#heard + 1] = "back" end)");
    Frame();
    // rawset writes into the table itself: on an instance the new function hides the class's, on
    // the plain table it replaces the earlier one.
    Run(R"(rawset(tab, "OnFrame", function(self) heard[#heard + 1] = "own" end))");
    Frame();
    // Five frames leave four entries, since the third frame raised the exception instead of
    // recording.
    EXPECT_EQ(Said(), "one two back own");
    // Destroyed at once, because the cases share one engine: this component would otherwise go on
    // adding "own" during the next case's frames.
    Run("Object.DestroyImmediate(p.gameObject)");
  }
}

}  // namespace
}  // namespace LuaUsage
