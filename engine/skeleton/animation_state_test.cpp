#include "engine/skeleton/animation_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Spine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every event of the entries it watches as "kind:animation".
class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest()
      : state(qz::engine::SkeletonData::Parse(
            "dealer", R"js({"animations": {"idle": {"duration": 1}, "win": {"duration": 0.5},
                                          "flash": {"duration": 0, "events": [{"name": "spark", "time": 0}]},
                                          "blink": {"duration": 0},
                                          "chips": {"duration": 1, "events": [{"name": "drop", "time": 0},
                                             {"name": "clack", "time": 0.5, "int": 2, "string": "x"},
                                             {"name": "tail", "time": 1}]}}})js")) {}

  std::shared_ptr<TrackEntry> Watch(std::shared_ptr<TrackEntry> e) {
    const std::string name = e->animation()->Name;
    e->Start().AddListener([this, name](const std::shared_ptr<TrackEntry>&) { log.push_back("start:" + name); });
    e->Interrupt().AddListener([this, name](const std::shared_ptr<TrackEntry>&) { log.push_back("interrupt:" + name); });
    e->End().AddListener([this, name](const std::shared_ptr<TrackEntry>&) { log.push_back("end:" + name); });
    e->Complete().AddListener([this, name](const std::shared_ptr<TrackEntry>&) { log.push_back("complete:" + name); });
    e->Event().AddListener([this](const std::shared_ptr<TrackEntry>&, const std::shared_ptr<Spine::Event>& ev) {
      log.push_back(ev->Data->Name);
    });
    return e;
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  AnimationState state;
  std::vector<std::string> log;
};

// Start is delivered inside SetAnimation, before the caller can subscribe.
TEST_F(AnimationStateTest, SetAnimationStartsAtOnce) {
  state.SetAnimation(0, "idle", false);
  auto seen = std::make_shared<int>(0);
  auto e = state.SetAnimation(0, "win", false);
  e->Start().AddListener([seen](const std::shared_ptr<TrackEntry>&) { ++*seen; });
  state.Update(0.1f);
  EXPECT_EQ(*seen, 0);
  EXPECT_EQ(state.GetCurrent(0), e);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.1f);
}

TEST_F(AnimationStateTest, LoopingEntryCompletesAtEveryLoopEndAndNeverEnds) {
  auto e = Watch(state.SetAnimation(0, "idle", true));
  state.Update(0);
  EXPECT_THAT(Take(), IsEmpty());
  state.Update(0.75f);
  EXPECT_THAT(Take(), IsEmpty());
  state.Update(0.25f);  // exactly at the end of the first loop
  EXPECT_THAT(Take(), ElementsAre("complete:idle"));
  state.Update(2.5f);  // two more loop ends in one step
  EXPECT_THAT(Take(), ElementsAre("complete:idle", "complete:idle"));
  EXPECT_FLOAT_EQ(e->trackTime(), 3.5f);
  EXPECT_EQ(state.GetCurrent(0), e);
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsEnd) {
  auto e = Watch(state.SetAnimation(0, "win", false));
  state.Update(0.4f);
  EXPECT_FALSE(e->isComplete());
  state.Update(0.4f);
  state.Update(5);
  EXPECT_THAT(Take(), ElementsAre("complete:win"));
  EXPECT_TRUE(e->isComplete());
  EXPECT_EQ(state.GetCurrent(0), e);
}

// The next entry takes over at the previous one's end, with the rest of the step carried over.
TEST_F(AnimationStateTest, QueuedEntryFollowsThePreviousOnesEnd) {
  auto win = Watch(state.SetAnimation(0, "win", false));
  auto idle = Watch(state.AddAnimation(0, "idle", true, 0));
  EXPECT_FLOAT_EQ(idle->delay(), 0.5f);
  EXPECT_EQ(win->next(), idle);
  EXPECT_THAT(Take(), IsEmpty());  // Start of win came before Watch
  state.Update(0.4f);
  EXPECT_THAT(Take(), IsEmpty());
  state.Update(0.3f);
  EXPECT_THAT(Take(), ElementsAre("complete:win", "interrupt:win", "end:win", "start:idle"));
  EXPECT_EQ(state.GetCurrent(0), idle);
  EXPECT_NEAR(idle->trackTime(), 0.2f, 1e-6);
  EXPECT_EQ(win->next(), nullptr);
}

// A positive delay shorter than the previous entry cuts it before its end: no Complete.
TEST_F(AnimationStateTest, ShortDelayInterruptsBeforeTheEnd) {
  auto idle = Watch(state.SetAnimation(0, "idle", false));
  Watch(state.AddAnimation(0, "win", false, 0.25f));
  state.Update(0.5f);
  EXPECT_THAT(Take(), ElementsAre("interrupt:idle", "end:idle", "start:win"));
  EXPECT_FALSE(idle->isComplete());
  EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.25f, 1e-6);
}

TEST_F(AnimationStateTest, DelayAfterALoopingEntryCountsToTheEndOfItsCurrentLoop) {
  state.SetAnimation(0, "idle", true);
  state.Update(1.25f);
  EXPECT_FLOAT_EQ(state.AddAnimation(0, "win", false, 0)->delay(), 2.0f);
  EXPECT_FLOAT_EQ(state.AddAnimation(0, "flash", false, -0.1f)->delay(), 0.4f);  // win's end, less 0.1
}

TEST_F(AnimationStateTest, AddAnimationOnAnEmptyTrackStartsAtOnceAndWaitsItsDelay) {
  auto e = Watch(state.AddAnimation(2, "win", false, 0.5f));
  EXPECT_EQ(state.GetCurrent(2), e);
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(e->trackTime(), 0);
  state.Update(0.5f);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.25f);
  state.Update(0.25f);
  EXPECT_THAT(Take(), ElementsAre("complete:win"));
}

// A set animation interrupts the current entry (which ends without completing) and drops the
// queued ones, which never hear anything.
TEST_F(AnimationStateTest, SetAnimationInterruptsAndDropsTheQueue) {
  auto idle = Watch(state.SetAnimation(0, "idle", false));
  auto queued = Watch(state.AddAnimation(0, "win", false, 0));
  state.Update(0.5f);
  auto win = Watch(state.SetAnimation(0, "win", true));
  EXPECT_THAT(Take(), ElementsAre("interrupt:idle", "end:idle"));
  EXPECT_FALSE(idle->isComplete());
  EXPECT_EQ(queued->Complete().listenerCount(), 0u);
  state.Update(10);
  EXPECT_EQ(Take().size(), 20u);  // win's loop ends only
}

TEST_F(AnimationStateTest, ClearTracksEndsWithoutCompleting) {
  auto idle = Watch(state.SetAnimation(0, "idle", false));
  auto flash = Watch(state.AddAnimation(0, "flash", false, 0));
  auto win = Watch(state.SetAnimation(3, "win", true));
  state.Update(0.25f);
  state.ClearTracks();
  EXPECT_THAT(Take(), ElementsAre("end:idle", "end:win"));
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(3), nullptr);
  state.Update(1);
  EXPECT_THAT(Take(), IsEmpty());
  // Ended entries let go of their listeners; the dropped one too.
  for (const auto& e : {idle, flash, win}) EXPECT_EQ(e->Complete().listenerCount(), 0u);
}

// The zero-length case the play shortcuts rely on: Update(0) completes it, and a chain of
// zero-length entries runs through to the last one in that same update.
TEST_F(AnimationStateTest, ZeroLengthEntriesCompleteInsideUpdateZero) {
  Watch(state.SetAnimation(0, "flash", false));
  Watch(state.AddAnimation(0, "blink", false, 0));
  Watch(state.AddAnimation(0, "win", false, 0));
  state.Update(0);
  EXPECT_THAT(Take(), ElementsAre("spark", "complete:flash", "interrupt:flash", "end:flash", "start:blink", "complete:blink",
                                  "interrupt:blink", "end:blink", "start:win"));
  EXPECT_EQ(state.GetCurrent(0)->animation()->Name, "win");
  state.Update(0);
  EXPECT_THAT(Take(), IsEmpty());
}

// Keyed events fire as the time passes them: one at 0 in the first update, one at the end before
// the Complete, and in every loop again.
TEST_F(AnimationStateTest, KeyedEventsFireOncePerPass) {
  auto e = Watch(state.SetAnimation(0, "chips", true));
  state.Update(0);
  EXPECT_THAT(Take(), ElementsAre("drop"));
  state.Update(0.5f);
  EXPECT_THAT(Take(), ElementsAre("clack"));
  state.Update(0);
  EXPECT_THAT(Take(), IsEmpty());
  state.Update(1.0f);  // to 1.5: the end of loop 1, loop 2 from its start
  EXPECT_THAT(Take(), ElementsAre("tail", "complete:chips", "drop", "clack"));
  state.Update(0.5f);  // exactly at the end of loop 2
  EXPECT_THAT(Take(), ElementsAre("tail", "complete:chips", "drop"));
  std::shared_ptr<Spine::Event> seen;
  e->Event().AddListener([&seen](const std::shared_ptr<TrackEntry>&, const std::shared_ptr<Spine::Event>& ev) { seen = ev; });
  state.Update(0.5f);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->Data->Name, "clack");
  EXPECT_EQ(seen->Int, 2);
  EXPECT_EQ(seen->String, "x");
  EXPECT_FLOAT_EQ(seen->Time, 0.5f);
}

// An entry cut before a key never fires it; a zero-length entry fires its events in Update(0).
TEST_F(AnimationStateTest, CutEntriesFireOnlyTheKeysTheyPassed) {
  Watch(state.SetAnimation(0, "chips", false));
  Watch(state.AddAnimation(0, "flash", false, 0.25f));
  state.Update(0.75f);
  EXPECT_THAT(Take(), ElementsAre("drop", "interrupt:chips", "end:chips", "start:flash", "spark", "complete:flash"));
}

TEST_F(AnimationStateTest, TimeScalesMultiplyAndZeroHolds) {
  auto e = state.SetAnimation(0, "idle", true);
  state.SetTimeScale(2);
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.5f);
  e->SetTimeScale(0);
  state.Update(1);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.5f);
}

// A listener that changes the state sees its own events after those already queued (so, inside a
// listener, a new entry's Start comes after SetAnimation returned).
TEST_F(AnimationStateTest, ListenerMayCallTheStateAgain) {
  auto win = Watch(state.SetAnimation(0, "win", false));
  win->Complete().AddListener([this](const std::shared_ptr<TrackEntry>&) {
    Watch(state.SetAnimation(0, "idle", true));
    log.push_back("set:idle");
  });
  state.Update(0.5f);
  EXPECT_THAT(Take(), ElementsAre("complete:win", "set:idle", "interrupt:win", "end:win", "start:idle"));
  EXPECT_EQ(state.GetCurrent(0)->animation()->Name, "idle");
}

// A throwing listener leaves Update; the events after it arrive with the next operation.
TEST_F(AnimationStateTest, EventsAfterAThrowingListenerFollowLater) {
  auto win = Watch(state.SetAnimation(0, "win", false));
  win->Complete().AddListener([](const std::shared_ptr<TrackEntry>&) { throw std::runtime_error("boom"); });
  Watch(state.AddAnimation(0, "idle", false, 0));
  EXPECT_THROW(state.Update(0.6f), std::runtime_error);
  EXPECT_THAT(Take(), ElementsAre("complete:win"));
  state.Update(0);
  EXPECT_THAT(Take(), ElementsAre("interrupt:win", "end:win", "start:idle"));
}

TEST_F(AnimationStateTest, BadArgumentsAreRefused) {
  try {
    state.SetAnimation(0, "walk", false);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Animation not found: walk");
  }
  EXPECT_THROW(state.AddAnimation(0, "", false, 0), std::invalid_argument);
  EXPECT_THROW(state.SetAnimation(-1, "idle", false), std::out_of_range);
  EXPECT_THROW(state.SetAnimation(AnimationState::kMaxTracks, "idle", false), std::out_of_range);
  EXPECT_THROW(state.Update(-1), std::invalid_argument);
  EXPECT_THROW(state.SetTimeScale(std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_EQ(state.GetCurrent(0), nullptr);  // nothing was set by the failed calls
  EXPECT_EQ(state.GetCurrent(-1), nullptr);
}

TEST_F(AnimationStateTest, DisposeDropsEverythingSilently) {
  auto e = Watch(state.SetAnimation(0, "win", false));
  state.Dispose();
  state.Update(1);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(e->End().listenerCount(), 0u);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

}  // namespace
}  // namespace Spine
