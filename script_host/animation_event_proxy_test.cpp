/*
 * Plays a scene clip and direct script calls through AnimationEventProxy and
 * AnimationEventListener and compares what the scripts heard. The fixture loads a scene whose
 * Actor carries both components and a player with eight events, then defines script helpers that
 * append one entry per event to heard. Said() joins those entries, so one string comparison checks
 * kinds, arguments and order.
 */
#include "script_host/animation_event_proxy.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "script_host/animation_event_listener.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;

// A clip that names every method of the proxy and of the listener, one argument kind each.
constexpr const char* kScene = R"({"objects": [
  {"name": "Dealer"},
  {"name": "Actor", "components": [
    {"type": "LuaUsage.AnimationEventProxy"},
    {"type": "LuaUsage.AnimationEventListener"},
    {"type": "AnimationEventPlayer", "fields": {"events": [
      {"time": 0.0, "functionName": "OnAnimationEventString", "stringParameter": "deal"},
      {"time": 0.1, "functionName": "OnAnimationEventInt", "intParameter": 42},
      {"time": 0.2, "functionName": "OnAnimationEventFloat", "floatParameter": 0.5},
      {"time": 0.3, "functionName": "OnAnimationEventGo", "objectReferenceParameter": "Dealer"},
      {"time": 0.4, "functionName": "OnStringEvent", "stringParameter": "flip"},
      {"time": 0.5, "functionName": "OnFloatEvent", "floatParameter": 1.25},
      {"time": 0.6, "functionName": "OnIntEvent", "intParameter": -3},
      {"time": 0.7, "functionName": "OnSceneObjectEvent", "objectReferenceParameter": "Dealer"}]}}]}]})";

class AnimationEventTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first: it registers the component classes the scene text names
    // and provides vm_.
    BridgeTest::SetUp();
    Engine::Get().LoadScene(std::string(kScene), "scene.json");
    // math.type is written out for the int events so that a value arriving as a float would fail
    // the comparison. Nothing is bound to the components yet; each test picks its own bindings.
    Run(R"(
      heard = {}
      function Said() return table.concat(heard, " ") end
      local function say(s) heard[#heard + 1] = s end
      actor = GameObject.Find("Actor")
      proxy = actor:GetComponent("AnimationEventProxy")
      listener = actor:GetComponent("AnimationEventListener")
      Events = {}
      function Events:OnEventString(p) assert(self == Events); say("proxy string " .. p) end
      function Events:OnEventInt(p) say("proxy int " .. math.type(p) .. " " .. p) end
      function Events:OnEventFloat(p) say("proxy float " .. p) end
      function Events:OnEventObject(p) say("proxy object " .. p.name) end
      function BindAll()
        listener:BindStringEventHandler(function(a) say("listener string " .. a) end)
        listener:BindFloatEventHandler(function(a) say("listener float " .. a) end)
        listener:BindIntEventHandler(function(a) say("listener int " .. math.type(a) .. " " .. a) end)
        listener:BindSceneObjectEventHandler(function(a) say("listener object " .. a.name) end)
      end
    )");
  }
  std::string Said() { return vm_->GlobalFunction("Said")->Call<std::string>(); }
};

TEST_F(AnimationEventTest, EveryKindFromASceneClipReachesTheScripts) {
  Run("proxy:SetProxy(Events); BindAll()");
  // One step of a second passes the last event at 0.7, so all eight fire in this frame in time
  // order.
  Frame(1.0f);
  EXPECT_EQ(Said(),
            "proxy string deal proxy int integer 42 proxy float 0.5 proxy object Dealer "
            "listener string flip listener float 1.25 listener int integer -3 listener object Dealer");
}

TEST_F(AnimationEventTest, WithoutATableOrHandlerAnEventDoesNothing) {
  // String and object handlers are never bound and the int one is bound, then removed with nil, so
  // of the eight events the float one alone is heard.
  Run(R"(
    proxy:SetProxy(nil)
    listener:BindFloatEventHandler(function(a) heard[#heard + 1] = "float " .. a end)
    listener:BindIntEventHandler(function() heard[#heard + 1] = "unbound later" end)
    listener:BindIntEventHandler(nil)
  )");
  // Started before the frame, to catch exception entries logged while the events fire.
  qz::engine::LogCapture cap;
  Frame(1.0f);
  EXPECT_EQ(Said(), "float 1.25");
  EXPECT_TRUE(testing::Exceptions(cap).empty());
}

TEST_F(AnimationEventTest, ScriptsMayCallTheEventMethodsAndResetForgetsTheTable) {
  // The int event sent after Reset adds nothing to heard, and _Proxy then reads as nil.
  Run(R"(
    proxy:SetProxy(Events)
    proxy:OnAnimationEventString("direct")
    proxy:OnAnimationEventGo(GameObject.Find("Dealer"))
    proxy:Reset()
    proxy:OnAnimationEventInt(1)
    forgot = proxy._Proxy == nil
    BindAll()
    listener:OnIntEvent(9)
  )");
  EXPECT_EQ(Said(), "proxy string direct proxy object Dealer listener int integer 9");
  EXPECT_TRUE(Get<bool>("forgot"));
}

TEST_F(AnimationEventTest, ATableWithoutTheOperationRaisesNoSuchFunction) {
  // An empty table is still a table, so the event goes on to the call and fails there; pcall
  // receives the failure as a Lua error.
  Run(R"(
    proxy:SetProxy({})
    ok, err = pcall(function() proxy:OnAnimationEventFloat(1.5) end)
  )");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Get<std::string>("err").find("no such function OnEventFloat"), std::string::npos);
}

}  // namespace
}  // namespace LuaUsage
