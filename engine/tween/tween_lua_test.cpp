// The tween runtime as scripts use it.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/engine_lua_test_support.h"
#include "engine/time.h"
#include "engine/tween/dotween.h"
#include "engine/tween/tween_lua.h"
#include "engine/ui/ui_classes.h"

namespace DG::Tweening {
namespace {

// Runs Lua snippets against a fresh engine. Variables the snippets leave global are read back with
// Eval, which is why values under test are not declared local.
class TweenLuaTest : public qz::engine::testing::EngineScriptTest {
 protected:
  void SetUp() override {
    qz::engine::Engine::Reset();
    qz::engine::RegisterAssetClasses();
    qz::engine::RegisterEngineUiClasses();
    // The time scale and default ease are static state of DOTween, and one test below changes
    // both, so they must be reset or they would leak into the next test.
    DOTween::ResetForTests();
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
    // Comes after the UI binding because it extends Graphic, and before the base SetUp like the
    // other bindings.
    qz::lua::Bindings::Add(&RegisterTweenLua);
    EngineScriptTest::SetUp();
  }
  void TearDown() override {
    // Live tweens may still hold Lua functions as callbacks, so they are dropped while what the
    // base class set up still exists.
    DOTween::ResetForTests();
    EngineScriptTest::TearDown();
  }
  // A quarter second is exact in binary floating point, so four frames add up to exactly 1.0 and
  // the tests can land precisely on loop ends.
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

// Covers one tween from creation to its automatic kill: a delay of 0.5 s, then two yoyo loops of 1
// s, 2.5 s in total.
TEST_F(TweenLuaTest, ChainedSettingsAndCallbacksOnTheMainThread) {
  Run(R"lua(
    local T = DG.Tweening
    box = GameObject("Box").transform
    log = {}
    tw = box:DOLocalMove(Vector3(4, 0, 0), 1)
        :SetEase(T.Ease.Linear)
        :SetDelay(0.5)
        :SetLoops(2, T.LoopType.Yoyo)
        :OnStepComplete(function() log[#log + 1] = "step" end)
        :OnComplete(function() log[#log + 1] = "complete " .. box.localPosition.x end)
        :OnKill(function() log[#log + 1] = "kill" end)
    same = tw == tw:SetAutoKill(true)
  )lua");
  // Equality holds because a setting returns the Lua value it was called on, not a second wrapper
  // around the same tween.
  EXPECT_TRUE(Eval<bool>("same"));
  Frames(4);  // delay, then half of the first loop
  // One second has passed, 0.5 s of it delay, so the linear move is halfway: 4 * 0.5 = 2.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 2.0f);
  EXPECT_TRUE(Eval<bool>("tw:IsPlaying()"));
  Frames(6);
  // Ten frames make 2.5 s, the exact end. The step callback fires for the last loop as well, ahead
  // of complete, and the second yoyo loop has brought x back to 0.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "step,step,complete 0.0,kill");
  EXPECT_FALSE(Eval<bool>("tw:IsActive()"));
  // A tween killed after completing still reports that it completed.
  EXPECT_TRUE(Eval<bool>("tw:IsComplete()"));
}

TEST_F(TweenLuaTest, AxisRotateScaleAndGraphicTweens) {
  Run(R"lua(
    local T = DG.Tweening
    local go = GameObject("Panel")
    img = go:AddComponent("Image")
    tr = go.transform
    tr:DOLocalMoveY(8, 1):SetEase(T.Ease.InQuad)
    tr:DOLocalRotate(Vector3(0, 0, 720), 1, T.RotateMode.FastBeyond360):SetEase(T.Ease.Linear)
    tr:DOScale(3, 1):SetEase(T.Ease.Linear)
    img:DOColor(Color(0, 0, 0, 1), 1):SetEase(T.Ease.Linear)
    f = img:DOFade(0, 1):SetEase(T.Ease.Linear)
  )lua");
  // One frame of half a second puts these one-second tweens at their midpoint.
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(Eval<float>("tr.localPosition.y"), 2.0f);   // 8 * 0.5^2
  EXPECT_NEAR(Eval<float>("tr.localEulerAngles.z"), 0.0f, 1e-3);  // one whole turn
  // Scale starts at 1, so halfway to 3 is 1 + 2 * 0.5 = 2.
  EXPECT_FLOAT_EQ(Eval<float>("tr.localScale.x"), 2.0f);
  EXPECT_FLOAT_EQ(Eval<float>("img.color.r"), 0.5f);
  // DOColor writes alpha as well, here towards 1. The fade was made after it and writes 0.5 over
  // that in the same frame.
  EXPECT_FLOAT_EQ(Eval<float>("img.color.a"), 0.5f);  // the later fade wins the alpha
}

TEST_F(TweenLuaTest, KillByTargetGlobalSettingsAndErrors) {
  Run(R"lua(
    local T = DG.Tweening
    box = GameObject("Box").transform
    completed = 0
    box:DOLocalMoveX(4, 1):OnComplete(function() completed = completed + 1 end)
    box:DOScale(Vector3(2, 2, 2), 1)
    killed = T.DOTween.Kill(box)
    again = T.DOTween.Kill(box)
    none = T.DOTween.Kill(nil)
    T.DOTween.timeScale = 0.5
    scale = T.DOTween.timeScale
    first = T.DOTween.defaultEaseType
    T.DOTween.defaultEaseType = T.Ease.Linear
    tw = box:DOLocalMoveX(4, 1)
  )lua");
  // The move and the scale both belong to the box; a second Kill then finds nothing, and a nil
  // target counts as 0.
  EXPECT_EQ(Eval<int>("killed"), 2);
  EXPECT_EQ(Eval<int>("again"), 0);
  EXPECT_EQ(Eval<int>("none"), 0);
  // Kill without its second argument does not complete the tweens, so OnComplete never ran.
  EXPECT_EQ(Eval<int>("completed"), 0);
  EXPECT_FLOAT_EQ(Eval<float>("scale"), 0.5f);
  EXPECT_EQ(Eval<int>("first"), 6);  // OutQuad
  Frames(2);
  // Two frames give 0.5 s, halved by the time scale to 0.25 s, so x is 4 * 0.25 = 1. The tween is
  // linear without SetEase because the default was changed before it was made.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 1.0f);  // linear, at half speed
  Run("tw:Kill(true)");
  // Killing with true jumps to the end value first.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 4.0f);
  // Exceptions thrown by the C++ checks reach the script as Lua errors that keep their message.
  EXPECT_NE(ErrorOf("box:DOLocalMoveX(1, -1)").find("tween duration must be 0 or more"), std::string::npos);
  EXPECT_NE(ErrorOf("DG.Tweening.DOTween.timeScale = -1").find("DOTween.timeScale must be 0 or more"),
            std::string::npos);
}

TEST_F(TweenLuaTest, ARaisingCompletionCallbackStillEndsTheTween) {
  // Frames(1) runs the whole 0.25 s tween; Complete() is a script's own call and sees the error.
  Run(R"lua(
    box = GameObject("Box").transform
    log = {}
    ran = box:DOLocalMoveX(4, 0.25)
        :OnComplete(function() error("complete failed") end)
        :OnKill(function() log[#log + 1] = "ran killed" end)
    called = box:DOLocalMoveY(4, 1)
        :OnComplete(function() error("complete failed") end)
        :OnKill(function() log[#log + 1] = "called killed" end)
    stepped = box:DOScale(2, 0.25)
        :OnStepComplete(function() error("step failed") end)
        :OnComplete(function() log[#log + 1] = "stepped complete" end)
        :OnKill(function() log[#log + 1] = "stepped killed" end)
  )lua");
  // Finishes `ran` and `stepped`, which last 0.25 s, and leaves `called` a quarter of the way
  // through.
  Frames(1);
  // An error raised while the engine advances tweens has no script caller to go to, so it is
  // logged and the frame carries on.
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "complete failed"));
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "step failed"));
  // Here the script itself completes the tween, so the error is passed to it, but the tween is
  // killed all the same.
  EXPECT_NE(ErrorOf("called:Complete()").find("complete failed"), std::string::npos);
  // The failed step callback did not keep `stepped` from completing. The entries follow the order
  // in which the tweens were made, with `called` last because it ended after the frame.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"),
            "ran killed,stepped complete,stepped killed,called killed");
  EXPECT_FALSE(Eval<bool>("stepped:IsActive()"));
  EXPECT_FALSE(Eval<bool>("ran:IsActive() or called:IsActive()"));
  EXPECT_TRUE(Eval<bool>("ran:IsComplete() and called:IsComplete()"));
  EXPECT_EQ(Eval<int>("DG.Tweening.DOTween.TotalPlayingTweens()"), 0);
  EXPECT_EQ(Eval<int>("DG.Tweening.DOTween.Kill(box)"), 0);

  // Killing with completion: the error reaches the script, and every tween of the target is
  // still completed and killed.
  Run(R"lua(
    log = {}
    first = box:DOLocalMoveX(1, 1)
        :OnComplete(function() log[#log + 1] = "first"; error("complete failed") end)
        :OnKill(function() log[#log + 1] = "first killed" end)
    second = box:DOLocalMoveY(1, 1):OnComplete(function() log[#log + 1] = "second" end)
  )lua");
  // The error surfaces only after both tweens have been dealt with; stopping at the first would
  // leave `second` running.
  EXPECT_NE(ErrorOf("DG.Tweening.DOTween.Kill(box, true)").find("complete failed"), std::string::npos);
  // Each tween is completed and killed before the next one is touched. `second` has no OnKill, so
  // the log ends with its completion.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "first,first killed,second");
  EXPECT_FALSE(Eval<bool>("first:IsActive() or second:IsActive()"));
  EXPECT_EQ(Eval<int>("DG.Tweening.DOTween.TotalPlayingTweens()"), 0);
}

// The callback destroys the target in the middle of the tween's own advance, so the target has to
// be checked again before the next loop writes to it.
TEST_F(TweenLuaTest, ALoopCallbackThatDestroysTheTargetEndsTheTweenQuietly) {
  Run(R"lua(
    local go = GameObject("Box")
    log = {}
    tw = go.transform:DOLocalMoveX(4, 0.1):SetLoops(3)
        :OnStepComplete(function() log[#log + 1] = "step"; Object.DestroyImmediate(go) end)
        :OnKill(function() log[#log + 1] = "killed" end)
  )lua");
  // The first frame of 0.25 s spans the loop ends at 0.1 s and 0.2 s.
  Frames(2);
  EXPECT_EQ(capture.Count(qz::engine::LogType::Exception), 0u) << "destroying the target is no error";
  // One step and not two: the tween stops at the first loop end, where its target went away.
  // OnKill still fires.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "step,killed");
  EXPECT_FALSE(Eval<bool>("tw:IsActive()"));
}

TEST_F(TweenLuaTest, ControlQueriesAndTimeScalesFromScripts) {
  Run(R"lua(
    local T = DG.Tweening
    box = GameObject("Box").transform
    tw = box:DOLocalMoveX(4, 1):SetEase(T.Ease.Linear):SetAutoKill(false)
    tw.timeScale = 2
    slow = box:DOLocalMoveY(4, 4):SetEase(T.Ease.Linear):SetUpdate(true)
  )lua");
  Frames(1);
  // The tween's own scale of 2 turns 0.25 s into 0.5 s, which is x = 4 * 0.5 = 2.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 2.0f);
  Run("tw:PlayBackwards()");
  EXPECT_TRUE(Eval<bool>("tw:IsBackwards()"));
  // The first frame takes back the 0.5 s played so far; the second finds the tween paused at its
  // start.
  Frames(2);
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 0.0f);
  EXPECT_FALSE(Eval<bool>("tw:IsPlaying()"));
  // Restart also turns the tween forward again. The pause holds it before the new delay of 0.25 s
  // has begun.
  Run("tw:Restart(true, 0.25) tw:Pause()");
  Frames(1);
  EXPECT_FALSE(Eval<bool>("tw:IsPlaying()"));
  Run("tw:Play()");
  Frames(2);  // at double speed the delay too: 0.5 s of tween time, 0.25 of it delay
  // Each frame counts as 0.5 s, so two make 1.0 s. Taking off the 0.25 s delay leaves 0.75 s, and
  // 4 * 0.75 = 3.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 3.0f);
  Run("tw:Complete()");
  // SetAutoKill(false) keeps the completed tween alive; otherwise IsActive would be false here.
  EXPECT_TRUE(Eval<bool>("tw:IsComplete() and tw:IsActive()"));
  // Freezes engine time for one frame, which only a tween set to unscaled time gets through.
  qz::engine::Time::SetTimeScale(0.0f);
  Frames(1);
  qz::engine::Time::SetTimeScale(1.0f);
  // `slow` covers 4 units in 4 s, one unit per second, and the frozen frame counts for it too.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.y"), 1.75f);  // unscaled: 7 frames of 0.25 s
}

// The order of calls matters. PrependInterval moves what is already placed by 0.5 s: the moves to
// 0.5 to 1.5, the scale to 0.75 to 1.75 and "cb" to 2.0. "early" is inserted afterwards and so
// stays at 0.75.
TEST_F(TweenLuaTest, SequencesChainFromScripts) {
  Run(R"lua(
    local T = DG.Tweening
    box = GameObject("Box").transform
    log = {}
    local function note(s) return function() log[#log + 1] = s end end
    seq = T.DOTween.Sequence()
    same = seq == seq:Append(box:DOLocalMoveX(4, 1):SetEase(T.Ease.Linear))
        :Join(box:DOLocalMoveY(2, 1):SetEase(T.Ease.Linear))
        :AppendInterval(0.5)
        :AppendCallback(note("cb"))
        :Insert(0.25, box:DOScale(3, 1):SetEase(T.Ease.Linear))
        :PrependInterval(0.5)
        :InsertCallback(0.75, note("early"))
        :SetLoops(2, T.LoopType.Yoyo)
        :OnComplete(note("done"))
    kind = getmetatable(seq).__name
    duration = seq:Duration()
  )lua");
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_EQ(Eval<std::string>("kind"), "DG.Tweening.Sequence");
  // One pass: 0.5 s prepended, 1 s of movement and 0.5 s appended. The inserted scale ends at 1.75
  // and adds nothing.
  EXPECT_FLOAT_EQ(Eval<float>("duration"), 2.0f);
  Frames(4);  // 1.0 into the timeline
  // The move began at 0.5 and is halfway, giving 2. The scale began at 0.75 and is a quarter
  // through: 1 + 2 * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 2.0f);
  EXPECT_FLOAT_EQ(Eval<float>("box.localScale.x"), 1.5f);
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "early");
  Frames(12);  // the yoyo runs back through both callbacks
  // Sixteen frames make 4 s, two passes of 2 s. "cb" sits on the turning point at 2.0 and fires
  // once there, while "early" is crossed in both directions.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ',')"), "early,cb,early,done");
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 0.0f);
  EXPECT_NE(ErrorOf("seq2 = DG.Tweening.DOTween.Sequence() t = box:DOLocalMoveX(1, 1) t:Kill() seq2:Append(t)")
                .find("a killed tween cannot be added to a sequence"),
            std::string::npos);
}

TEST_F(TweenLuaTest, PathTweensWithLookAheadFromScripts) {
  Run(R"lua(
    local T = DG.Tweening
    box = GameObject("Box").transform
    tw = box:DOLocalPath({Vector3(3, 0, 0), Vector3(3, 4, 0)}, 7):SetEase(T.Ease.Linear):SetLookAt(0.5)
    kind = getmetatable(tw).__name
    curve = GameObject("Curve").transform:DOPath({Vector3(1, 1, 0), Vector3(2, 0, 0)}, 2, T.PathType.CatmullRom)
  )lua");
  // SetEase is a Tween method, yet the value that comes out of the chain is still a PathTweener.
  EXPECT_EQ(Eval<std::string>("kind"), "DG.Tweening.PathTweener");
  Frames(4);
  // The path is 7 units long and takes 7 s, so after 1 s the box has gone one unit along x.
  EXPECT_FLOAT_EQ(Eval<float>("box.localPosition.x"), 1.0f);
  // The look-ahead is a share of the whole path: 0.5 * 7 = 3.5 units past the current 1, at 4.5,
  // which lies 1.5 up the second leg. The direction (2, 1.5) has length 2.5, and 2 / 2.5 = 0.8.
  EXPECT_NEAR(Eval<float>("box.forward.x"), 0.8f, 1e-4);  // facing (3, 1.5) from (1, 0)
  EXPECT_NE(ErrorOf("box:DOPath({}, 1)").find("a path needs at least one waypoint"), std::string::npos);
}

}  // namespace
}  // namespace DG::Tweening
