/*
 * Plays sequences frame by frame and compares the targets' values and the order of callbacks with
 * a timeline worked out by hand. A timeline is built before the frames that play it, since a
 * sequence takes no more items once it has started. Callbacks add a name to the fixture's `log`,
 * so a lost, repeated or misplaced call shows as a different list. Frame() without an argument
 * advances 0.25 s, which adds up without rounding and lands exactly on item edges.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/tween_test_support.h"

namespace DG::Tweening {
namespace {

using qz::engine::Color;
using qz::engine::Transform;

float X(const Transform& t) { return t.localPosition().x; }

class SequenceTest : public TweenTest {
 protected:
  std::vector<std::string> log;
  Tween::Callback Note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
  // With a linear ease half the time gives half the distance, so expected values can be worked out
  // by hand: 0 to 4 in 1 s is 1 after 0.25 s.
  std::shared_ptr<Tweener> Linear(std::shared_ptr<Tweener> t) {
    t->SetEase(Ease::Linear);
    return t;
  }
};

// The timeline 0.5 (prepended) | X 0->4 with Y 0->2 joined, 1 s | 0.5 interval | X back to 0, 1 s |,
// a callback inserted at 1.0 and one appended at the end (3.0).
TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsOnOneTimeline) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  seq->Append(Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f)));
  seq->Join(Linear(DOTween::DOLocalMoveY(box, 2.0f, 1.0f)));
  seq->AppendInterval(0.5f);
  auto back = Linear(DOTween::DOLocalMoveX(box, 0.0f, 1.0f));
  back->OnComplete(Note("back done"));
  seq->Append(back);
  // Order matters here: the prepend moves what is already placed, so the pair goes from 0 to 0.5
  // and `back` from 1.5 to 2.0. The callback inserted at 1.0 afterwards keeps its time and lands
  // in the middle of the pair.
  seq->PrependInterval(0.5f);
  seq->InsertCallback(1.0f, Note("at 1.0"));
  seq->AppendCallback(Note("at end"));
  seq->OnStepComplete(Note("step"));
  seq->OnComplete(Note("complete"));
  seq->OnKill(Note("kill"));
  EXPECT_FLOAT_EQ(seq->Duration(), 3.0f);
  // Three tweens and two callbacks; the two intervals add length but no items.
  EXPECT_EQ(seq->ItemCount(), 5);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 1);  // the sequence plays the three tweens

  struct At { float x, y; std::vector<std::string> log; };
  const At expected[] = {
      {0, 0, {}},                    // 0.25: still in the prepended interval
      {0, 0, {}},                    // 0.5: the first pair reached, at its start
      {1, 0.5f, {}},                 // 0.75
      {2, 1, {"at 1.0"}},            // 1.0
      {3, 1.5f, {"at 1.0"}},         // 1.25
      {4, 2, {"at 1.0"}},            // 1.5: the pair ends
      {4, 2, {"at 1.0"}},            // 1.75: interval
      {4, 2, {"at 1.0"}},            // 2.0: X back starts, reading x = 4
      {3, 2, {"at 1.0"}},            // 2.25
      {2, 2, {"at 1.0"}},            // 2.5
      {1, 2, {"at 1.0"}},            // 2.75
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    Frame();
    EXPECT_FLOAT_EQ(X(box), expected[i].x);
    EXPECT_FLOAT_EQ(box.localPosition().y, expected[i].y);
    EXPECT_EQ(log, expected[i].log);
  }
  Frame();
  EXPECT_FLOAT_EQ(X(box), 0.0f);
  // `back` starts at 2.0 and the callback sits at 3.0, so the tween's completion is reported first
  // although both fall on the same instant. The sequence's own step, complete and kill follow once
  // the timeline has been rendered.
  EXPECT_EQ(log, (std::vector<std::string>{"at 1.0", "back done", "at end", "step", "complete", "kill"}));
  EXPECT_FALSE(seq->IsActive());
  EXPECT_FALSE(back->IsActive());
}

TEST_F(SequenceTest, OneBigFrameRendersItemsInTimeOrder) {
  // Colour to black, fade out, colour to green, a second each: one frame over two items' edges
  // must leave each item where the timeline puts it.
  auto& img = *NewTransform("Bg").gameObject()->AddComponent<qz::engine::Image>();
  auto seq = DOTween::Sequence();
  seq->Append(Linear(DOTween::DOColor(img, Color(0, 0, 0, 1), 1.0f)));
  seq->Append(Linear(DOTween::DOFade(img, 0.0f, 1.0f)));
  seq->Append(Linear(DOTween::DOColor(img, Color(0, 1, 0, 1), 1.0f)));
  Frame(0.5f);
  EXPECT_FLOAT_EQ(img.color().r, 0.5f);
  Frame(2.0f);  // to 2.5: black done, the fade done (alpha 0), green half way from (0,0,0,0)
  EXPECT_FLOAT_EQ(img.color().r, 0.0f);
  EXPECT_FLOAT_EQ(img.color().g, 0.5f);
  EXPECT_FLOAT_EQ(img.color().a, 0.5f);
  // Going back renders in reverse: green to its start, fade to its start, then black at half. In
  // forward order green's start (0,0,0,0) would be written last and red would read 0 instead of
  // 0.5.
  seq->PlayBackwards();
  Frame(2.0f);  // back to 0.5: green and fade at their starts, black half way again
  EXPECT_FLOAT_EQ(img.color().r, 0.5f);
  EXPECT_FLOAT_EQ(img.color().g, 0.5f);
  EXPECT_FLOAT_EQ(img.color().a, 1.0f);
}

struct SeqLoopCase {
  const char* name;
  LoopType type;
  std::vector<float> xs;  // after each half-second frame
  int callbacks;          // runs of the callback at the end of the timeline
};

TEST_F(SequenceTest, LoopsRestartPlaysAgainFromTheStartYoyoRunsBack) {
  const SeqLoopCase cases[] = {
      // At 1.0 the second loop has begun, back at the start (as a tweener's restart loop).
      {"restart", LoopType::Restart, {2, 0, 2, 4}, 2},
      {"yoyo", LoopType::Yoyo, {2, 4, 2, 0}, 1},
      {"incremental plays like restart", LoopType::Incremental, {2, 0, 2, 4}, 2},
  };
  for (const SeqLoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Transform& box = NewTransform();
    auto seq = DOTween::Sequence();
    seq->Append(Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f)));
    seq->AppendCallback(Note("end"));
    seq->OnStepComplete(Note("step"));
    seq->SetLoops(2, c.type);
    for (float x : c.xs) {
      Frame(0.5f);
      EXPECT_FLOAT_EQ(X(box), x);
    }
    // A yoyo's playhead reaches the end at 1.0 and leaves from it again, which counts as one
    // arrival; a restart loop arrives there at 1.0 and at 2.0. The step callback belongs to loop
    // ends, so it runs twice in either case.
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), c.callbacks);
    EXPECT_EQ(std::count(log.begin(), log.end(), "step"), 2);
    EXPECT_FALSE(seq->IsActive());
  }
}

TEST_F(SequenceTest, DelayThenNestedStartsAreReadWhenReached) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  seq->SetDelay(0.5f);
  auto rel = Linear(DOTween::DOLocalMoveX(box, 2.0f, 1.0f));
  rel->SetRelative();
  rel->SetDelay(0.5f);  // leads its own place on the timeline
  seq->Append(rel);
  // The nested tween's 0.5 delay + 1.0 duration; the sequence's own delay runs before the timeline
  // and is not part of its length.
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
  Frame(0.5f);  // the sequence's delay
  // Moving the box during the wait shows when the start is read: 10 would be taken if the nested
  // tween started along with the timeline, 20 if it waits out its own delay. Being relative, it
  // then ends at 20 + 2 = 22.
  box.SetLocalPosition({10, 0, 0});
  Frame(0.25f);  // half the tween's own delay
  box.SetLocalPosition({20, 0, 0});
  Frame(0.25f);  // its delay ends: the start is read
  EXPECT_FLOAT_EQ(X(box), 20.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 21.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 22.0f);
  EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, KillWithoutCompletingFiresOnlyKillsAndKillsTheNestedTweens) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  auto move = Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f));
  move->OnComplete(Note("move complete"));
  move->OnKill(Note("move kill"));
  seq->Append(move);
  seq->AppendCallback(Note("end"));
  seq->OnComplete(Note("complete"));
  seq->OnKill(Note("kill"));
  Frame(0.5f);
  seq->Kill();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 2.0f);
  // The nested tween's OnKill comes first because Kill calls Killed before its own callback.
  EXPECT_EQ(log, (std::vector<std::string>{"move kill", "kill"}));
  EXPECT_FALSE(move->IsActive());
  seq->Append(Linear(DOTween::DOLocalMoveX(box, 1.0f, 1.0f)));  // a killed sequence ignores it
  // Two items were on the timeline, so 0 shows that the kill also emptied it.
  EXPECT_EQ(seq->ItemCount(), 0);
}

TEST_F(SequenceTest, CompletePlaysToTheEndWithTheCallbacksItPasses) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  seq->Append(Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f)));
  seq->InsertCallback(0.75f, Note("at 0.75"));
  seq->AppendCallback(Note("end"));
  seq->OnComplete(Note("complete"));
  Frame(0.5f);
  // From 0.5 the playhead still has 0.75 and 1.0 ahead of it, so both callbacks run before
  // OnComplete.
  seq->Kill(true);
  EXPECT_FLOAT_EQ(X(box), 4.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.75", "end", "complete"}));
}

TEST_F(SequenceTest, RestartRewindsWithoutCallbacksAndPlaysThemAgain) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  // Needed for the restart below: an auto-killed sequence would ignore it.
  seq->SetAutoKill(false);
  seq->AppendCallback(Note("start"));
  seq->Append(Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f)));
  Frame(0.5f);
  Frame(0.5f);
  EXPECT_TRUE(seq->IsComplete());
  // The new delay outlasts the next frame by 0.25 s; the frame after that spends this rest and has
  // 0.25 s left for the timeline, which gives x = 1.
  seq->Restart(true, 0.75f);
  EXPECT_FLOAT_EQ(X(box), 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Frame(0.5f);  // in the new delay
  EXPECT_EQ(log.size(), 1u);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));
}

TEST_F(SequenceTest, ASequenceInsideASequence) {
  Transform& box = NewTransform();
  auto inner = DOTween::Sequence();
  inner->Append(Linear(DOTween::DOLocalMoveX(box, 2.0f, 1.0f)));
  inner->AppendCallback(Note("inner end"));
  auto outer = DOTween::Sequence();
  outer->AppendInterval(1.0f);
  outer->Append(inner);
  outer->Append(Linear(DOTween::DOLocalMoveY(box, 2.0f, 1.0f)));
  EXPECT_FLOAT_EQ(outer->Duration(), 3.0f);
  // Outer time 1.5 is 0.5 into the inner sequence. At 2.5 the inner one has ended and the Y tween
  // is half way, so the second frame crosses the edge between them.
  Frame(1.5f);
  EXPECT_FLOAT_EQ(X(box), 1.0f);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(X(box), 2.0f);
  EXPECT_FLOAT_EQ(box.localPosition().y, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"inner end"}));
  EXPECT_THROW(inner->Append(Linear(DOTween::DOLocalMoveY(box, 2.0f, 1.0f))), std::logic_error);
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  auto move = Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f));
  move->SetLoops(-1, LoopType::Yoyo);  // plays once inside
  seq->Append(move);
  EXPECT_EQ(move->Loops(), 1);
  EXPECT_TRUE(move->IsNested());
  // An owned tween ignores these calls. Had the delay of 2 s been accepted, x would still be 0 at
  // 0.5 s instead of 2.
  move->Pause();
  move->Kill();
  move->SetDelay(2.0f);
  EXPECT_TRUE(move->IsActive());
  // Lookups by target do not count owned tweens, and KillAll below counts the sequence alone,
  // though the kill reaches `move` as well.
  EXPECT_EQ(DOTween::Kill(qz::engine::Handle<qz::engine::Component>::From(&box)), 0);
  EXPECT_EQ(DOTween::TweensOf(qz::engine::Handle<qz::engine::Component>::From(&box)), 0);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(box), 2.0f);
  EXPECT_EQ(DOTween::KillAll(), 1);
  EXPECT_FALSE(move->IsActive());
}

TEST_F(SequenceTest, ADestroyedNestedTargetIsSkipped) {
  auto gone = qz::engine::Engine::Get().CreateObject("A");
  Transform& b = NewTransform("B");
  auto seq = DOTween::Sequence();
  seq->Append(Linear(DOTween::DOLocalMoveX(gone->transform(), 4.0f, 1.0f)));
  seq->Join(Linear(DOTween::DOLocalMoveX(b, 4.0f, 1.0f)));
  seq->OnComplete(Note("complete"));
  // The target goes before the first frame, so its tween never reads a start value; the joined one
  // plays on and the sequence still completes.
  qz::engine::Engine::Get().DestroyImmediate(gone);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(X(b), 2.0f);
  Frame(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(SequenceTest, ACallbackThatKillsTheSequenceMidFrameStopsIt) {
  Transform& box = NewTransform();
  std::weak_ptr<Sequence> weak;
  {
    auto seq = DOTween::Sequence();
    // A weak reference lets the callback reach the sequence without owning it, so the last check
    // can tell whether the runtime has let go.
    weak = seq;
    auto first = Linear(DOTween::DOLocalMoveX(box, 4.0f, 1.0f));
    // The sequence's last owner outside the runtime goes; the callback kills it mid-render.
    first->OnComplete([&weak] { if (auto s = weak.lock()) s->Kill(); });
    seq->Append(first);
    seq->Append(Linear(DOTween::DOLocalMoveY(box, 4.0f, 1.0f)));
    seq->OnKill(Note("kill"));
    seq->OnComplete(Note("complete"));
  }
  // The timeline is 2 s long, so without the kill this frame would carry y to 2.
  Frame(1.5f);  // past the first tween's end: the second is never reached
  EXPECT_FLOAT_EQ(X(box), 4.0f);
  EXPECT_FLOAT_EQ(box.localPosition().y, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
  Frame();
  EXPECT_TRUE(weak.expired());
}

TEST_F(SequenceTest, BadBuildsAreRefused) {
  Transform& box = NewTransform();
  auto seq = DOTween::Sequence();
  // Keeps the sequence running past the first frame. With no length it would complete and be
  // auto-killed there, and the later Append would be ignored instead of throwing.
  seq->AppendInterval(5.0f);
  auto played = DOTween::DOLocalMoveX(box, 4.0f, 1.0f);
  auto killed = DOTween::DOLocalMoveY(box, 4.0f, 1.0f);
  killed->Kill();
  EXPECT_THROW(seq->Append(killed), std::logic_error);
  EXPECT_THROW(seq->Append(seq), std::logic_error);
  EXPECT_THROW(seq->Append(nullptr), std::invalid_argument);
  EXPECT_THROW(seq->AppendInterval(-1.0f), std::invalid_argument);
  EXPECT_THROW(seq->Insert(-0.5f, DOTween::DOScale(box, {2, 2, 2}, 1.0f)), std::invalid_argument);
  Frame();  // both start
  EXPECT_THROW(seq->Append(DOTween::DOScale(box, {2, 2, 2}, 1.0f)), std::logic_error);
  auto other = DOTween::Sequence();
  EXPECT_THROW(other->Append(played), std::logic_error);
  auto nested = DOTween::DOScale(box, {3, 3, 3}, 1.0f);
  other->Append(nested);
  EXPECT_THROW(DOTween::Sequence()->Append(nested), std::logic_error);
}

}  // namespace
}  // namespace DG::Tweening
