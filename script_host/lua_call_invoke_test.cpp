/*
 * Checks the timing, repetition and cancelling of LuaCallInvoke, and the plain storage of
 * LuaCallBack, from the scripts' side. Time moves only through Frames, in steps of 0.1 s by
 * default, so the number of frames decides which invocations are due. The Lua global `calls`
 * counts the runs of Count.
 */
#include "script_host/lua_call_invoke.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;

class CallInvokeTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    Run(R"(
      go = GameObject("Timer")
      inv = go:AddComponent("LuaCallInvoke")
      calls = 0
      function Count() calls = calls + 1 end
    )");
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
};

TEST_F(CallInvokeTest, InvokeCallsOnceAfterTheDelayAndCancelPreventsIt) {
  Run("inv:LuaInvoke(0.5, Count); pending = inv:LuaIsInvoking()");
  EXPECT_TRUE(Get<bool>("pending"));
  // Four frames reach 0.4 s, short of the delay of 0.5 s. Two more reach 0.6 s, which leaves room
  // for rounding in the summed float steps.
  Frames(4);
  EXPECT_EQ(Get<int>("calls"), 0);
  Frames(2);
  EXPECT_EQ(Get<int>("calls"), 1);
  Frames(10);
  EXPECT_EQ(Get<int>("calls"), 1);
  Run("inv:LuaInvoke(0.5, Count); inv:LuaCancelInvoke(); pending = inv:LuaIsInvoking()");
  EXPECT_FALSE(Get<bool>("pending"));
  Frames(10);
  EXPECT_EQ(Get<int>("calls"), 1);
}

TEST_F(CallInvokeTest, RepeatingInvocationsAddUpAndCallTheFunctionStoredLast) {
  Run(R"(
    other = 0
    inv:LuaInvokeRepeating(0.1, 0.2, Count)
    inv:LuaInvokeRepeating(0.1, 0.2, function() other = other + 1 end)
  )");
  Frames(5);  // 0.1, 0.3, 0.5: three runs of each invocation, both calling the last function
  EXPECT_EQ(Get<int>("calls"), 0);
  EXPECT_EQ(Get<int>("other"), 6);
  // A nil function clears the stored one; the invocations keep running and do nothing.
  Run("inv:LuaInvoke(0, nil); pending = inv:LuaIsInvoking(); stored = inv.callBack");
  // The nil call scheduled nothing itself; the two repeating invocations are what is still
  // pending.
  EXPECT_TRUE(Get<bool>("pending"));
  EXPECT_FALSE(vm_->Global("stored").has_value() && !vm_->Global("stored")->IsNil());
  // These frames go from 0.5 s to 0.8 s, past the runs due at 0.7 s, so `other` would grow if the
  // function were still stored.
  Frames(3);
  EXPECT_EQ(Get<int>("other"), 6);
}

TEST_F(CallInvokeTest, ScriptsCallTheMethodByNameAndDestroyTheObject) {
  Run("inv.callBack = Count; inv:InvokeReatingFuc(); inv:LuaDestroySelf()");
  EXPECT_EQ(Get<int>("calls"), 1);
  // The object goes at the end of the frame, so the lookup has to wait for one.
  Frame();
  EXPECT_FALSE(Engine::Get().Find("Timer"));
}

TEST_F(CallInvokeTest, AFailingFunctionIsLoggedAndTheRepeatGoesOn) {
  // Runs fall due at 0.05, 0.15 and 0.25 s, in the middle of the three frames, so rounding cannot
  // move one into a neighbouring frame.
  Run("inv:LuaInvokeRepeating(0.05, 0.1, function() calls = calls + 1; error('tick failed') end)");
  qz::engine::LogCapture cap;
  Frames(3);
  EXPECT_EQ(Get<int>("calls"), 3);
  const auto errors = testing::Exceptions(cap);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("tick failed"), std::string::npos);
}

TEST_F(CallInvokeTest, CallBackHoldsTheScriptsFunction) {
  Run(R"(
    local cb = GameObject("Holder"):AddComponent("LuaCallBack")
    empty = cb.callback == nil
    cb.callback = Count
    same = cb.callback == Count
    cb.callback()
  )");
  EXPECT_TRUE(Get<bool>("empty"));
  // The script gets back a value equal to the very function it stored, not a new wrapper.
  EXPECT_TRUE(Get<bool>("same"));
  EXPECT_EQ(Get<int>("calls"), 1);
}

}  // namespace
}  // namespace LuaUsage
