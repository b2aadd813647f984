// The play shortcuts of LuaExtension as scripts call them, on both skeleton components.
#include "script_host/lua_extension_skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/skeleton/skeleton_classes.h"
#include "engine/ui/ui_classes.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

class LuaExtensionSkeletonTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
    qz::lua::Bindings::Add(&Spine::Unity::RegisterSkeletonLua);
    BridgeTest::SetUp();
    qz::engine::RegisterEngineUiClasses();
    Spine::Unity::RegisterSkeletonClasses();
    WriteFile(Asset("spine/dealer.skel.json"),
              std::string(R"({"animations": {"deal": {"duration": 0.5}, "idle": {"duration": 1}, "pop": {"duration": 0}}})"));
    Run(R"(
      function Make(kind, withData)
        local s = GameObject("Dealer"):AddComponent(kind)
        if withData ~= false then
          s.skeletonDataAsset = Resources.Load("spine/dealer", "SkeletonDataAsset")
          s:Initialize(true)
        end
        return s
      end
      calls = {}
      function Cb(tag) return function(e) calls[#calls + 1] = tag .. ":" .. (e and e.Animation.Name or "nil") end end
      function Calls() local s = table.concat(calls, " "); calls = {}; return s end
    )");
  }
  template <class T>
  T Eval(const std::string& expr) {
    Run("__value = " + expr);
    return Get<T>("__value");
  }
  std::string Calls() {
    return Eval<std::string>("Calls()");
  }
  // The error lines, without the crash-report lines the host's component adds for each.
  static std::vector<std::string> Errors(const qz::engine::LogCapture& cap) {
    std::vector<std::string> out;
    for (const auto& e : cap.Entries()) {
      if (e.type == qz::engine::LogType::Error && e.message.rfind("{\"cmd\":\"BuglyReport\"", 0) != 0) {
        out.push_back(e.message);
      }
    }
    return out;
  }
};

const char* const kKinds[] = {"SkeletonGraphic", "SkeletonAnimation"};

// One name, not looping: the entry comes back at once and the callback hears its completion.
TEST_F(LuaExtensionSkeletonTest, PlayAnimationCallsBackAtCompletion) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    Run(std::string("s = Make('") + kind + "'); s.gameObject:SetActive(false)");
    Run("e = s:PlayAnimation(true, 'deal', false, Cb('done'), 2)");
    EXPECT_TRUE(Eval<bool>("e.TrackIndex == 2 and s.AnimationState:GetCurrent(2) == e and s.gameObject.activeSelf"));
    Frame(0.25f);
    EXPECT_EQ(Calls(), "");
    Frame(0.25f);
    EXPECT_EQ(Calls(), "done:deal");
    Frame(1);
    EXPECT_EQ(Calls(), "");
  }
}

// A zero-length animation completes inside the shortcut's Update(0): the callback runs before the
// call returns. A looping animation never calls back.
TEST_F(LuaExtensionSkeletonTest, ZeroLengthCallsBackBeforeReturnAndLoopsNever) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    Run(std::string("s = Make('") + kind + "')");
    Run("s:PlayAnimation(true, 'pop', false, Cb('pop'), 0); calls[#calls + 1] = 'returned'");
    EXPECT_EQ(Calls(), "pop:pop returned");
    Run("s:PlayAnimation(true, 'idle', true, Cb('loop'), 0)");
    Frame(2.5f);
    EXPECT_EQ(Calls(), "");
  }
}

// bActive false: the object goes inactive (the graphic frozen), the tracks are cleared, nothing is
// called back and nil comes back.
TEST_F(LuaExtensionSkeletonTest, InactivePlayClearsTracksAndReturnsNil) {
  Run(R"(
    g = Make("SkeletonGraphic")
    local e = g.AnimationState:SetAnimation(0, "idle", true)
    e:End("+", Cb("end"))
    r = g:PlayAnimation(false, "deal", false, Cb("cb"), 0)
    rs = g:PlayAnimations(false, {"deal", "idle"}, false, Cb("cbs"), 0)
  )");
  EXPECT_EQ(Calls(), "end:idle");
  EXPECT_TRUE(Eval<bool>("r == nil and rs == nil and not g.gameObject.activeSelf and g.freeze"));
  EXPECT_TRUE(Eval<bool>("g.AnimationState:GetCurrent(0) == nil"));
  Run("g:PlayAnimation(true, 'deal', true, nil, 0)");
  EXPECT_TRUE(Eval<bool>("g.gameObject.activeSelf and not g.freeze"));
}

// A missing name or state: the log line, one callback with nil, nil back.
TEST_F(LuaExtensionSkeletonTest, MissingNameOrStateLogsAndCallsBackWithNil) {
  struct Case {
    const char* call;
    const char* line;
  } cases[] = {
      {"Make('SkeletonGraphic'):PlayAnimation(true, '', false, Cb('cb'), 0)", "skel.aniNames is nil"},
      {"Make('SkeletonAnimation'):PlayAnimation(true, nil, true, Cb('cb'), 0)", "skel.aniNames is nil"},
      {"Make('SkeletonGraphic'):PlayAnimations(true, {}, false, Cb('cb'), 0)", "skel.aniNames is nil"},
      {"Make('SkeletonAnimation'):PlayAnimations(true, nil, false, Cb('cb'), 0)", "skel.aniNames is nil"},
      {"Make('SkeletonGraphic', false):PlayAnimation(true, 'deal', false, Cb('cb'), 0)", "skel.AnimationState is nil"},
      {"Make('SkeletonAnimation', false):PlayAnimations(true, {'deal'}, false, Cb('cb'), 0)",
       "skel.AnimationState is nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    qz::engine::LogCapture cap;
    Run(std::string("r = ") + c.call);
    EXPECT_TRUE(Eval<bool>("r == nil"));
    EXPECT_EQ(Calls(), "cb:nil");
    EXPECT_EQ(Errors(cap), std::vector<std::string>{c.line});
  }
  qz::engine::LogCapture cap;
  Run("Make('SkeletonGraphic'):PlayAnimation(true, '', false, nil, 0)");  // no callback: just the line
  EXPECT_EQ(Errors(cap), std::vector<std::string>{"skel.aniNames is nil"});
}

TEST_F(LuaExtensionSkeletonTest, PlayAnimationsWithOneNamePlaysItWithTheLooping) {
  Run(R"(
    s = Make("SkeletonAnimation")
    es = s:PlayAnimations(true, {"deal"}, false, Cb("done"), 1)
    one = #es == 1 and es[1] == s.AnimationState:GetCurrent(1) and not es[1].Loop
    es2 = s:PlayAnimations(true, {"idle"}, true, Cb("never"), 3)
    loops = es2[1].Loop
  )");
  EXPECT_TRUE(Eval<bool>("one and loops"));
  Frame(0.5f);
  EXPECT_EQ(Calls(), "done:deal");
  Frame(3);
  EXPECT_EQ(Calls(), "");
}

// Three names with bLoop: the first once, the second queued once, the third looping; no callback.
// Without bLoop the callback follows the last one.
TEST_F(LuaExtensionSkeletonTest, PlayAnimationsQueuesTheSequence) {
  Run(R"(
    g = Make("SkeletonGraphic")
    es = g:PlayAnimations(true, {"deal", "idle", "deal"}, true, Cb("never"), 0)
    shape = tostring(es[1].Loop) .. tostring(es[2].Loop) .. tostring(es[3].Loop)
      .. " " .. es[2].Delay .. " " .. es[3].Delay
    a = Make("SkeletonAnimation")
    last = LuaUsage.LuaExtension.PlayAnimations(a, true, {"deal", "pop", "idle"}, false, Cb("last"), 0)
  )");
  EXPECT_EQ(Eval<std::string>("shape"), "falsefalsetrue 0.5 1.0");
  Frame(0.5f);  // deal ends, pop runs through at once, idle starts
  EXPECT_TRUE(Eval<bool>("a.AnimationState:GetCurrent(0) == last[3] and g.AnimationState:GetCurrent(0) == es[2]"));
  EXPECT_EQ(Calls(), "");
  Frame(1);
  EXPECT_EQ(Calls(), "last:idle");
  Frame(5);
  EXPECT_TRUE(Eval<bool>("g.AnimationState:GetCurrent(0) == es[3]"));
  EXPECT_EQ(Calls(), "");
}

// Names the skeleton lacks are the runtime's error; an empty name among several is logged first.
TEST_F(LuaExtensionSkeletonTest, UnknownNamesRaiseForTheScript) {
  qz::engine::LogCapture cap;
  Run(R"(
    s = Make("SkeletonGraphic")
    ok1, err1 = pcall(s.PlayAnimation, s, true, "walk", false, Cb("cb"), 0)
    ok2, err2 = pcall(LuaUsage.LuaExtension.PlayAnimations, s, true, {"deal", "", "idle"}, false, Cb("cb"), 0)
  )");
  EXPECT_FALSE(Eval<bool>("ok1 or ok2"));
  EXPECT_NE(Eval<std::string>("err1").find("Animation not found: walk"), std::string::npos);
  EXPECT_NE(Eval<std::string>("err2").find("Animation not found: "), std::string::npos);
  EXPECT_EQ(Errors(cap), std::vector<std::string>{"aniname is  nil  "});
  EXPECT_EQ(Calls(), "");
}

// The statics of LuaUsage.LuaExtension pick the form by the skeleton's class.
TEST_F(LuaExtensionSkeletonTest, StaticFormsTakeEitherSkeleton) {
  Run(R"(
    g, a = Make("SkeletonGraphic"), Make("SkeletonAnimation")
    LuaUsage.LuaExtension.PlayAnimation(g, true, "pop", false, Cb("g"), 0)
    CS.LuaUsage.LuaExtension.PlayAnimation(a, true, "pop", false, Cb("a"))
    ok, err = pcall(LuaUsage.LuaExtension.PlayAnimation, GameObject("X").transform, true, "pop", false, nil, 0)
  )");
  EXPECT_EQ(Calls(), "g:pop a:pop");
  EXPECT_FALSE(Eval<bool>("ok"));
}

}  // namespace
}  // namespace LuaUsage
