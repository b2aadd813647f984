/*
 * Checks single tweens from C++ by making one, stepping the engine by hand and comparing the
 * target's value with a worked-out number. Most cases use linear easing, so the expected value is
 * start plus span times elapsed share. Calls records callbacks as words, which lets a test compare
 * their order and number in one go. Time advances through the fixture's Frame, a quarter second
 * unless a test gives another length.
 */
#include "engine/tween/tweener.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/log.h"

#include "engine/tween/tween_test_support.h"

namespace DG::Tweening {
namespace {

using qz::engine::Color;
using qz::engine::Engine;
using qz::engine::Transform;
using qz::engine::Vector3;

float X(const Transform& t) { return t.localPosition().x; }

// Records the callbacks of a tween in order.
struct Calls {
  std::vector<std::string> log;
  // The callbacks capture this object, so it must still exist whenever one of them fires.
  void Watch(Tweener& t) {
    t.OnComplete([this] { log.push_back("complete"); });
    t.OnStepComplete([this] { log.push_back("step"); });
    t.OnKill([this] { log.push_back("kill"); });
  }
};

class TweenerTest : public TweenTest {};

TEST_F(TweenerTest, LinearMoveReachesTheEndCompletesAndIsKilled) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMove(box, {4, 8, 0}, 1.0f);
  tw->SetEase(Ease::Linear);
  Calls calls;
  calls.Watch(*tw);
  // A quarter of 4 units is added in each of the four frames that make up the second.
  const float expected[] = {1, 2, 3, 4};
  for (float x : expected) {
    Frame();
    EXPECT_FLOAT_EQ(X(box), x);
  }
  EXPECT_FLOAT_EQ(box.localPosition().y, 8.0f);
  // The one and only loop also counts as a step, and the automatic kill comes last.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"step", "complete", "kill"}));
  EXPECT_FALSE(tw->IsActive());
  EXPECT_TRUE(tw->IsComplete());
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

// A component that starts a tween in its first Update.
class Starter : public qz::engine::Component {
 public:
  void Update() override {
    // The check makes the tween once; without it every Update would start another.
    if (!tween) tween = DOTween::DOLocalMoveX(gameObject()->transform(), 10.0f, 1.0f);
  }
  std::shared_ptr<Tweener> tween;
};

TEST_F(TweenerTest, ATweenMadeInAFrameFirstMovesInTheNextFrame) {
  Transform& box = NewTransform();
  auto starter = box.gameObject()->AddComponent<Starter>();
  Frame();  // made in this frame's Update
  ASSERT_TRUE(starter->tween);
  // Still in time to take effect, as the tween has not moved yet.
  starter->tween->SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(X(box), 0.0f);
  Frame();
  // A quarter of the way to 10. The frame that created the tween contributed no time.
  EXPECT_FLOAT_EQ(X(box), 2.5f);
}

TEST_F(TweenerTest, DefaultEaseIsOutQuadAndASetting) {
  Transform& box = NewTransform();
  auto first = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  EXPECT_EQ(first->ease(), Ease::OutQuad);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 3.0f);  // 4 * (1 - 0.5^2)
  DOTween::SetDefaultEaseType(Ease::InCubic);
  // The new default holds for tweens made after it was set. Unset is refused as a default, since
  // it names no curve to fall back on.
  EXPECT_EQ(DOTween::DOScale(box, {2, 2, 2}, 1.0f)->ease(), Ease::InCubic);
  EXPECT_THROW(DOTween::SetDefaultEaseType(Ease::Unset), std::invalid_argument);
}

TEST_F(TweenerTest, StartIsReadWhenTheDelayEndsAndARelativeEndIsStartPlusOffset) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  auto absolute = DOTween::DOLocalMoveX(a, 6.0f, 1.0f);
  absolute->SetDelay(0.5f);
  absolute->SetEase(Ease::Linear);
  auto relative = DOTween::DOLocalMoveX(b, 4.0f, 1.0f);
  relative->SetDelay(0.5f);
  relative->SetRelative();
  relative->SetEase(Ease::Linear);
  // Uses up half of the 0.5 s delay, so neither start value has been read yet.
  Frame();
  // Moved by someone else during the delay.
  a.SetLocalPosition({2, 0, 0});
  b.SetLocalPosition({10, 0, 0});
  Frame();  // the delay ends exactly here: the start is read and written back
  EXPECT_FLOAT_EQ(X(a), 2.0f);
  EXPECT_FLOAT_EQ(X(b), 10.0f);
  Frame(0.5f);
  // The absolute tween runs from 2 to 6 and is at 4 halfway. The relative one runs from 10 to 10 +
  // 4 = 14 and is at 12. Had the start been read at creation, both would have begun at 0.
  EXPECT_FLOAT_EQ(X(a), 4.0f);
  EXPECT_FLOAT_EQ(X(b), 12.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(a), 6.0f);
  EXPECT_FLOAT_EQ(X(b), 14.0f);
}

TEST_F(TweenerTest, TheRestOfAFrameAfterTheDelayMovesTheTween) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetDelay(0.1f);
  tw->SetEase(Ease::Linear);
  Frame(0.35f);
  // 0.35 s less the 0.1 s delay leaves 0.25 s of movement, a quarter of 4. The comparison is loose
  // because these times are not exact in binary.
  EXPECT_NEAR(X(box), 1.0f, 1e-5);
}

// One row of the loop table: the set-up, the x expected after each frame, and how many step
// callbacks are due.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  float from, to;
  std::vector<float> xs;  // after each half-second frame
  int steps;
};

// Frames of half a second show the middle and end of each loop. Restart jumps back to 0, an odd
// number of yoyo loops finishes at the far end, and incremental carries on from 3 to 5 by adding
// its span of 2 again.
TEST_F(TweenerTest, LoopsByType) {
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 2, 0, 4, {2, 0, 2, 4}, 2},
      {"yoyo", LoopType::Yoyo, 3, 0, 4, {2, 4, 2, 0, 2, 4}, 3},
      {"incremental", LoopType::Incremental, 2, 1, 3, {2, 3, 4, 5}, 2},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new box for each row, so that no position carries over from the row before.
    Transform& box = NewTransform();
    box.SetLocalPosition({c.from, 0, 0});
    auto tw = DOTween::DOLocalMoveX(box, c.to, 1.0f);
    tw->SetEase(Ease::Linear);
    tw->SetLoops(c.loops, c.type);
    Calls calls;
    calls.Watch(*tw);
    for (float x : c.xs) {
      Frame(0.5f);
      EXPECT_FLOAT_EQ(X(box), x);
    }
    std::vector<std::string> expected(c.steps, "step");
    expected.push_back("complete");
    expected.push_back("kill");
    EXPECT_EQ(calls.log, expected);
  }
}

TEST_F(TweenerTest, EndlessLoopsNeverCompleteUntilKilled) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetLoops(-1, LoopType::Yoyo);
  Calls calls;
  calls.Watch(*tw);
  for (int i = 0; i < 10; ++i) Frame(0.5f);
  EXPECT_TRUE(tw->IsActive());
  // Ten frames of 0.5 s make 5 s, five loops of one second.
  EXPECT_EQ(tw->CompletedLoops(), 5);
  // Without a last loop there is no end to jump to, so the call changes nothing and fires nothing.
  tw->Complete();  // nothing to complete
  EXPECT_TRUE(tw->IsActive());
  tw->Kill();
  EXPECT_EQ(calls.log.back(), "kill");
  EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "complete"), 0);
}

TEST_F(TweenerTest, BackwardsRunsToTheStartAndPausesThereNotComplete) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetEase(Ease::Linear);
  Frame(0.5f);
  tw->PlayBackwards();
  EXPECT_TRUE(tw->IsBackwards());
  Frame();
  // Half a second forward less a quarter back leaves 0.25 s, so x is 1.
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  // Longer than the 0.25 s that remain, so the tween must stop at its start and not run past it.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 0.0f);
  EXPECT_FALSE(tw->IsPlaying());
  EXPECT_FALSE(tw->IsComplete());
  EXPECT_TRUE(tw->IsActive());
  // The tween is paused at its start but alive, and this call sets it going again.
  tw->PlayForward();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 2.0f);
}

TEST_F(TweenerTest, PauseStopsAndPlayGoesOn) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetEase(Ease::Linear);
  Frame();
  tw->Pause();
  EXPECT_FALSE(tw->IsPlaying());
  Frame();
  // The frame spent paused is lost and not made up later.
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  tw->Play();
  Frame();
  EXPECT_FLOAT_EQ(X(box), 2.0f);
}

TEST_F(TweenerTest, KillWithoutCompletingFiresOnlyOnKillAndLaterCallsAreIgnored) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetEase(Ease::Linear);
  Calls calls;
  calls.Watch(*tw);
  Frame();
  tw->Kill();
  // From here on the tween is dead, and each call must be ignored without throwing or firing a
  // second "kill".
  tw->Kill();
  tw->Restart();
  tw->Complete();
  tw->Play();
  tw->PlayBackwards();
  tw->SetDelay(3.0f);
  Frame();
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"kill"}));
  EXPECT_FALSE(tw->IsActive());
  EXPECT_FALSE(tw->IsPlaying());
  EXPECT_FALSE(tw->IsComplete());
  EXPECT_FALSE(tw->IsBackwards());
  // The SetDelay(3) made after the kill did not take hold.
  EXPECT_EQ(tw->Delay(), 0.0f);
}

TEST_F(TweenerTest, KillCompletingJumpsToTheEndAndFiresCompleteThenKillOnce) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetDelay(5.0f);  // not even started: the start is read first
  Calls calls;
  calls.Watch(*tw);
  tw->Kill(true);
  EXPECT_FLOAT_EQ(X(box), 4.0f);
  // Jumping to the end skips the step callback, unlike playing there.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenerTest, CompleteWithoutAutoKillStaysAliveAndRestartsWithANewDelay) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  tw->SetEase(Ease::Linear);
  tw->SetAutoKill(false);
  tw->SetLoops(2, LoopType::Yoyo);
  Calls calls;
  calls.Watch(*tw);
  Frame();
  tw->Complete();
  // Two yoyo loops go out and back, so completing from a quarter of the way lands on 0 and not on
  // 4.
  EXPECT_FLOAT_EQ(X(box), 0.0f);  // an even yoyo ends where it began
  EXPECT_TRUE(tw->IsComplete());
  EXPECT_TRUE(tw->IsActive());
  // No "kill", because automatic killing is off; that is what allows the restart below.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"complete"}));
  tw->Restart(true, 0.5f);
  EXPECT_FALSE(tw->IsComplete());
  // Uses up exactly the new delay of 0.5 s; the next frame is then half of the first loop.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 0.0f);  // still delayed
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 2.0f);
}

TEST_F(TweenerTest, KillByTargetCountsTheTargetsLiveTweens) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  auto image = Engine::Get().CreateObject("C")->AddComponent<qz::engine::Image>();
  auto m1 = DOTween::DOLocalMoveX(a, 4.0f, 1.0f);
  auto m2 = DOTween::DOScale(a, {2, 2, 2}, 1.0f);
  auto dead = DOTween::DOLocalMoveY(a, 1.0f, 1.0f);
  // Killed beforehand to show that the counts below leave it out.
  dead->Kill();
  auto other = DOTween::DOLocalMoveX(b, 4.0f, 1.0f);
  auto fade = DOTween::DOFade(*image, 0.0f, 1.0f);
  int completions = 0;
  m1->OnComplete([&] { ++completions; });
  m2->OnComplete([&] { ++completions; });
  EXPECT_EQ(DOTween::TweensOf(qz::engine::Handle<qz::engine::Component>::From(&a)), 2);
  EXPECT_EQ(DOTween::Kill(qz::engine::Handle<qz::engine::Component>::From(&a), true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_FLOAT_EQ(X(a), 4.0f);
  EXPECT_FLOAT_EQ(a.localScale().x, 2.0f);
  EXPECT_EQ(DOTween::Kill(qz::engine::Handle<qz::engine::Component>::From(&a)), 0);
  EXPECT_EQ(DOTween::Kill(nullptr), 0);
  EXPECT_TRUE(other->IsActive());
  EXPECT_TRUE(fade->IsActive());
  // Only the move of B and the fade are left.
  EXPECT_EQ(DOTween::KillAll(), 2);
}

TEST_F(TweenerTest, TimeScalesMultiplyAndUnscaledTweensIgnoreTheEngineScale) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  Transform& c = NewTransform("C");
  auto fast = DOTween::DOLocalMoveX(a, 4.0f, 1.0f);
  fast->SetTimeScale(2.0f);
  auto scaled = DOTween::DOLocalMoveX(b, 4.0f, 1.0f);
  auto unscaled = DOTween::DOLocalMoveX(c, 4.0f, 1.0f);
  unscaled->SetUpdate(true);
  for (auto* t : {fast.get(), scaled.get(), unscaled.get()}) t->SetEase(Ease::Linear);
  // The runtime's own scale still applies to unscaled tweens; SetUpdate(true) frees them from the
  // engine's scale alone.
  DOTween::SetTimeScale(0.5f);
  Frame();
  EXPECT_FLOAT_EQ(X(a), 1.0f);   // 0.25 * 0.5 * 2
  EXPECT_FLOAT_EQ(X(b), 0.5f);   // 0.25 * 0.5
  EXPECT_FLOAT_EQ(X(c), 0.5f);
  qz::engine::Time::SetTimeScale(0.0f);
  Frame();
  EXPECT_FLOAT_EQ(X(b), 0.5f);
  // With engine time stopped, C still gains 0.25 * 0.5 = 0.125 s, which is 0.5 units.
  EXPECT_FLOAT_EQ(X(c), 1.0f);
  EXPECT_THROW(DOTween::SetTimeScale(-1.0f), std::invalid_argument);
  EXPECT_THROW(fast->SetTimeScale(-1.0f), std::invalid_argument);
}

TEST_F(TweenerTest, RotateFastTakesTheShortWayAndBeyond360TurnsRawAngles) {
  Transform& fast = NewTransform("Fast");
  Transform& full = NewTransform("Full");
  auto a = DOTween::DOLocalRotate(fast, {0, 0, 350}, 1.0f);
  auto b = DOTween::DOLocalRotate(full, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360);
  a->SetEase(Ease::Linear);
  b->SetEase(Ease::Linear);
  // An eighth of the turn: the short way from 0 to 350 is -10, giving -1.25, while the raw 720
  // gives 90.
  Frame(0.125f);
  EXPECT_NEAR(fast.localEulerAngles().z, 358.75f, 1e-3);  // -1.25 read back in [0, 360)
  EXPECT_NEAR(full.localEulerAngles().z, 90.0f, 1e-3);
  Frame(0.25f);
  // 0.375 s have passed, and 720 * 0.375 = 270.
  EXPECT_NEAR(full.localEulerAngles().z, 270.0f, 1e-3);
  Frame(0.625f);
  EXPECT_NEAR(fast.localEulerAngles().z, 350.0f, 1e-3);
  // 720 with the short way is no turn at all
  auto none = DOTween::DOLocalRotate(fast, {0, 0, 710}, 1.0f);
  none->SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_NEAR(fast.localEulerAngles().z, 350.0f, 1e-3);
}

TEST_F(TweenerTest, FadeChangesOnlyAlphaAndColourChangesAllFour) {
  auto o = Engine::Get().CreateObject("Panel");
  auto image = o->AddComponent<qz::engine::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  auto fade = DOTween::DOFade(*image, 0.0f, 1.0f);
  fade->SetEase(Ease::Linear);
  Frame();
  Color c = image->color();
  EXPECT_FLOAT_EQ(c.a, 0.75f);
  EXPECT_FLOAT_EQ(c.r, 0.2f);
  EXPECT_FLOAT_EQ(c.b, 0.6f);
  // Stopped so that it does not go on writing alpha under the colour tween that follows.
  fade->Kill();
  image->SetColor({1, 1, 1, 1});
  auto colour = DOTween::DOColor(*image, {0, 0, 1, 0.5f}, 1.0f);
  colour->SetEase(Ease::Linear);
  Frame(0.5f);
  c = image->color();
  // Halfway from white, red and green drop to 0.5, blue stays at 1, and alpha goes from 1 towards
  // 0.5, reaching 0.75.
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 1.0f);
  EXPECT_FLOAT_EQ(c.a, 0.75f);
}

TEST_F(TweenerTest, ADestroyedTargetKillsItsTweenWithoutCompleting) {
  auto o = Engine::Get().CreateObject("Gone");
  auto tw = DOTween::DOScale(o->transform(), {2, 2, 2}, 1.0f);
  Calls calls;
  calls.Watch(*tw);
  Engine::Get().DestroyImmediate(o);
  // The loss of the target is noticed when the tween next advances, not at the moment of
  // destruction.
  Frame();
  EXPECT_FALSE(tw->IsActive());
  EXPECT_EQ(calls.log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenerTest, BadArgumentsAreRefused) {
  Transform& box = NewTransform();
  EXPECT_THROW(DOTween::DOLocalMoveX(box, 1.0f, -1.0f), std::invalid_argument);
  auto tw = DOTween::DOLocalMoveX(box, 1.0f, 1.0f);
  EXPECT_THROW(tw->SetDelay(-0.5f), std::invalid_argument);
  // -1 stands for endless loops, so -2 is the first negative count to be refused.
  EXPECT_THROW(tw->SetLoops(-2), std::invalid_argument);
  // A cast can produce a value outside the enum, which must be caught here and not when the curve
  // is evaluated.
  EXPECT_THROW(tw->SetEase(static_cast<Ease>(99)), std::invalid_argument);
}

TEST_F(TweenerTest, ACallbackThatKillsOtherTweensOrMakesNewOnesIsSafe) {
  Transform& box = NewTransform();
  auto first = DOTween::DOLocalMoveX(box, 1.0f, 0.25f);
  auto second = DOTween::DOLocalMoveY(box, 1.0f, 1.0f);
  std::shared_ptr<Tweener> made;
  first->OnComplete([&] {
    second->Kill();
    made = DOTween::DOLocalMoveZ(box, 1.0f, 0.5f);
    made->SetEase(Ease::Linear);
  });
  // `first` ends in this frame, so its callback kills one tween and adds another while the runtime
  // is still working through its tweens.
  Frame();
  EXPECT_FALSE(second->IsActive());
  EXPECT_FLOAT_EQ(box.localPosition().z, 0.0f);  // made in this frame's tween phase
  Frame();
  // A quarter second of a half-second move towards 1.
  EXPECT_FLOAT_EQ(box.localPosition().z, 0.5f);
}

TEST_F(TweenerTest, AFailingCallbackIsLoggedAndTheOtherTweensStillMove) {
  qz::engine::LogCapture capture;
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  auto failing = DOTween::DOLocalMoveX(a, 1.0f, 0.25f);
  failing->OnComplete([] { throw std::runtime_error("callback failed"); });
  auto other = DOTween::DOLocalMoveX(b, 4.0f, 1.0f);
  other->SetEase(Ease::Linear);
  Frame();
  // B's tween was made after the failing one, so it moves only if the exception is contained
  // within that tween's own advance.
  EXPECT_FLOAT_EQ(X(b), 1.0f);
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "callback failed"));
}

}  // namespace
}  // namespace DG::Tweening
