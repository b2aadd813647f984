// The tween components and the countdown text as scripts use them.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/dotween.h"
#include "engine/tween/tween_lua.h"
#include "ui/ui_lua_test_support.h"

namespace {

// Adds the tween runtime's bindings ahead of the base SetUp, because the tween components'
// bindings have to be registered after them. The runtime is reset on both sides of a test, so no
// tween carries over into the next one.
class TweenComponentsLua : public qz::ui::testing::UiScriptTest {
 protected:
  void SetUp() override {
    DG::Tweening::DOTween::ResetForTests();
    qz::lua::Bindings::Add(&DG::Tweening::RegisterTweenLua);
    UiScriptTest::SetUp();
  }
  void TearDown() override {
    UiScriptTest::TearDown();
    DG::Tweening::DOTween::ResetForTests();
  }
  // Four of these frames make one second, the length of most moves below.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) qz::engine::Engine::Get().Step(0.25f);
  }
};

TEST_F(TweenComponentsLua, ScriptsPlayATweenPositionAndHearItFinish) {
  Run(R"lua(
    box = GameObject("Box")
    tp = box:AddComponent("TweenPosition")
    tp.To = Vector3(0, 100, 0)
    tp.DuraTime = 1
    tp.easeType = DG.Tweening.Ease.InQuad
    finished = 0
    tp:AddOnFinished(function() finished = finished + 1 end)
    playingBefore = tp.isPlaying
    tp:PlayForward()
    playingAfter = tp.isPlaying
    tweenType = tp.tween ~= nil and tp.tween:IsActive()
  )lua");
  EXPECT_FALSE(Eval<bool>("playingBefore"));
  EXPECT_TRUE(Eval<bool>("playingAfter"));
  EXPECT_TRUE(Eval<bool>("tweenType"));
  Frames(2);
  // Half-way through, InQuad gives 0.5 x 0.5 = 0.25, and a quarter of 100 is 25.
  EXPECT_FLOAT_EQ(Eval<float>("box.transform.localPosition.y"), 25.0f);
  Frames(2);
  EXPECT_EQ(Eval<int>("finished"), 1);
  // The component lets go of a finished tween, so the field reads nil.
  EXPECT_TRUE(Eval<bool>("tp.tween == nil and not tp.isPlaying"));
  Run("tp.Form = Vector3(1, 2, 3); tp:ResetToBeginning()");
  // The move left z at 0, so 3 can only come from Form.
  EXPECT_FLOAT_EQ(Eval<float>("box.transform.localPosition.z"), 3.0f);
}

TEST_F(TweenComponentsLua, FieldsEnumsAndTheSubclasses) {
  Run(R"lua(
    local o = GameObject("O")
    add = o:AddComponent("TweenPositionAdd")
    add.addDic = TweenPositionAdd.AddType.y
    add.AddDelta = 50
    add.Isloop = true
    add.loops = 2
    add.loopType = DG.Tweening.LoopType.Yoyo
    add.Delay = 0
    add.playType = TweenPlayType.onClickPlay
    add:PlayForward()
    rot = GameObject("R"):AddComponent("TweenRotation")
    rot.To = Vector3(0, 0, 450)
    rot:PlayForward()
    scale = GameObject("S"):AddComponent("TweenScale")
    scale.To = Vector3(3, 3, 3)
    scale:SetTimeScale(2)   -- no tween yet: nothing
    scale:PlayForward()
    scale:SetTimeScale(2)
    names = TweenPlayType.__names[TweenPlayType.OnEnablePlay] .. "," .. TweenPositionAdd.AddType.__names[2]
    isTweener = add.Isloop and add.loops == 2 and add.playType == 2 and add.addDic == 1
  )lua");
  Frames(1);
  // One frame is a quarter of the one-second move: 50 x 0.25 = 12.5.
  EXPECT_FLOAT_EQ(Eval<float>("add.transform.localPosition.y"), 12.5f);
  // The angle is interpolated as given, 450 x 0.25 = 112.5; the shortest way to the same attitude
  // would be 90 and give 22.5.
  EXPECT_NEAR(Eval<float>("rot.transform.localEulerAngles.z"), 112.5f, 1e-3f);
  // The quarter second counts as half a second: 1 + (3 - 1) x 0.5 = 2.
  EXPECT_FLOAT_EQ(Eval<float>("scale.transform.localScale.x"), 2.0f);  // twice as fast
  EXPECT_EQ(Eval<std::string>("names"), "OnEnablePlay,z");
  EXPECT_TRUE(Eval<bool>("isTweener"));
  // With the frame above this makes two seconds, one for the way out and one for the way back.
  Frames(7);  // two loops, yoyo: back at the start
  EXPECT_FLOAT_EQ(Eval<float>("add.transform.localPosition.y"), 0.0f);
  // loops is an integer field, so a fraction is refused rather than cut off.
  EXPECT_NE(ErrorOf("add.loops = 1.5").find("no integer representation"), std::string::npos);
  // PlayForward comes first because SetTimeScale does nothing without a tween, and then no error
  // would be raised.
  EXPECT_NE(ErrorOf("scale:PlayForward(); scale:SetTimeScale(-1)"), "");
}

TEST_F(TweenComponentsLua, OnEnablePlayRestartsFreshAfterADisable) {
  Run(R"lua(
    box = GameObject("Box")
    tp = box:AddComponent("TweenPosition")
    tp.To = Vector3(0, 100, 0)
    tp.playType = TweenPlayType.OnEnablePlay
    done = 0
    tp:AddOnFinished(function() done = done + 1 end)
    box:SetActive(false)
    box:SetActive(true)
  )lua");
  Frames(1);
  Run("box:SetActive(false); box:SetActive(true)");
  Frames(1);
  // The first frame moved the box from 0 to 25. Enabling it again made a new tween from there,
  // which covers a quarter of the remaining 75 in this frame: 25 + 18.75 = 43.75.
  EXPECT_FLOAT_EQ(Eval<float>("box.transform.localPosition.y"), 43.75f);
  Frames(3);
  // The tween cut short by the disable does not count as finished; only the second one reports.
  EXPECT_EQ(Eval<int>("done"), 1);
  // Plays once more with no callback left, to show that the end of a tween does not depend on
  // having one.
  Run("tp:ClearOnFinished(); tp.Finished = nil; tp:PlayForward()");
  Frames(4);
  EXPECT_EQ(Eval<int>("done"), 1);
}

TEST_F(TweenComponentsLua, AFailingFinishedStillEndsTheTween) {
  Run(R"lua(
    box = GameObject("Box")
    tp = box:AddComponent("TweenPosition")
    tp.To = Vector3(0, 10, 0)
    tp.DuraTime = 0.5
    tp:AddOnFinished(function() error("finished failed") end)
    tp:PlayForward()
    held = tp.tween
  )lua");
  // The tween lasts two frames; the third goes past its end.
  Frames(3);
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "finished failed"));
  EXPECT_TRUE(Eval<bool>("tp.tween == nil"));
  // The completed tween is gone from the runtime, as after a Finished that returns.
  EXPECT_FALSE(Eval<bool>("held:IsActive()"));
  EXPECT_EQ(Eval<int>("DG.Tweening.DOTween.TotalPlayingTweens()"), 0);
  // Kill returns the number of tweens it ended, so 0 means that none is still tied to this
  // transform.
  EXPECT_EQ(Eval<int>("DG.Tweening.DOTween.Kill(box.transform)"), 0);
  // A script that completes a tween itself sees the error, and the tween is over all the same.
  Run(R"lua(
    tw = box.transform:DOLocalMoveX(5, 1):OnComplete(function() error("complete failed") end)
    ok, err = pcall(function() tw:Complete() end)
  )lua");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("complete failed"), std::string::npos);
  EXPECT_FALSE(Eval<bool>("tw:IsActive()"));
  // The end value was applied even though the callback raised an error.
  EXPECT_FLOAT_EQ(Eval<float>("box.transform.localPosition.x"), 5.0f);
}

TEST_F(TweenComponentsLua, ScriptsRunACountdownAndAClock) {
  Run(R"lua(
    local o = GameObject("Clock")
    label = o:AddComponent("Text")
    timer = o:AddComponent("UITimeText")
    timer.m_strFormat = "{3}d {0}:{1}:{2}"
    timer:StartTime(90061, function() end)
    first = label.text
    timer.m_strFormat = "{0}:{1}:{2}"
    calls = 0
    timer:StartTime(2, function() calls = calls + 1 end)
    sameLabel = timer.lblTime == label
  )lua");
  // 90061 seconds are 86400 + 3600 + 60 + 1, one day, hour, minute and second, so each item prints
  // as 01.
  EXPECT_EQ(Eval<std::string>("first"), "01d 01:01:01");
  // The script never set lblTime; the timer took the Text on its own object.
  EXPECT_TRUE(Eval<bool>("sameLabel"));
  EXPECT_EQ(Eval<std::string>("label.text"), "00:00:02");
  // Three seconds for a two-second countdown leave room to notice a callback that comes twice.
  Frames(12);
  EXPECT_EQ(Eval<int>("calls"), 1);
  EXPECT_FALSE(Eval<bool>("timer.isStartCount"));
  // A countdown that has run out leaves m_Time one below zero, not at zero.
  EXPECT_EQ(Eval<int>("timer.m_Time"), -1);
  Run("timer:StartTime(0, function() calls = calls + 1 end)");
  // No frame has passed since StartTime, so a countdown of zero calls back at once.
  EXPECT_EQ(Eval<int>("calls"), 2);
  Run("timer.systemTime = true; timer.m_strFormat = 'HH:mm'; timer:StartTime(5, nil)");
  // In clock mode the text depends on the time of day, so only its length is checked: HH:mm gives
  // five characters.
  EXPECT_EQ(Eval<std::string>("label.text").size(), 5u);
  Run("timer:StopTimer()");
  EXPECT_FALSE(Eval<bool>("timer.isStartCount"));
  Run("timer.systemTime = false; timer.m_strFormat = '{0}:{1'");
  // The second item has no closing brace, and the formatting error reaches the script from
  // StartTime itself.
  EXPECT_NE(ErrorOf("timer:StartTime(3, nil)").find("unterminated format item"), std::string::npos);
}

}  // namespace
