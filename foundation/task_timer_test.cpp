/*
 * Drives a TaskTimer through engine frames of fixed length and checks on which frame jobs fire.
 * The fixture resets the engine, adds the component and steps once so that the job table exists
 * before a test body runs. Run then steps 0.25 s frames and records the running fire count after
 * each, so an expected list shows the exact frame of each firing. Steps of 0.25 are exact in
 * binary floating point, so countdowns from 1 or 0.5 reach precisely 0.
 */
#include "foundation/task_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using qz::engine::Engine;

class TaskTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    timer_ = Engine::Get().CreateObject("timer")->AddComponent<TaskTimer>();
    Engine::Get().Step(0.1f);  // the start moment makes the job table
  }
  // Leaves no scene objects behind for the next test.
  void TearDown() override { Engine::Reset(); }

  // Frames of 0.25 s; the fire count after each.
  std::vector<int> Run(int frames, const int& fired) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      Engine::Get().Step(0.25f);
      out.push_back(fired);
    }
    return out;
  }

  qz::engine::Handle<TaskTimer> timer_;
};

// Does without the fixture, whose first step would already have started the component.
TEST(TaskTimerBeforeStart, JobOperationsAreErrors) {
  Engine::Reset();
  auto timer = Engine::Get().CreateObject("timer")->AddComponent<TaskTimer>();
  EXPECT_THROW(timer->AddJob([] {}, 1, false), std::logic_error);
  EXPECT_THROW(timer->FindJob(1), std::logic_error);
  Engine::Reset();
}

TEST_F(TaskTimerTest, TenJobsAtMostAndIdsAreNeverReused) {
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(timer_->AddJob([] {}, 1, true), i);
  EXPECT_EQ(timer_->AddJob([] {}, 1, true), -1);
  EXPECT_TRUE(timer_->RemoveJob(4));
  EXPECT_FALSE(timer_->RemoveJob(4));
  // Removing job 4 frees a place but not its number; the refused eleventh job took no number
  // either.
  EXPECT_EQ(timer_->AddJob([] {}, 1, true), 11);
  EXPECT_FALSE(timer_->FindJob(4));
  EXPECT_TRUE(timer_->FindJob(11));
}

TEST_F(TaskTimerTest, AJobAddedPausedNeverFires) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 1, true);
  // Eight frames are 2 s, long enough for a playing job with delay 1 to fire more than once.
  EXPECT_EQ(Run(8, fired), std::vector<int>(8, 0));
  EXPECT_TRUE(timer_->FindJob(id));
}

TEST_F(TaskTimerTest, RestoredInTheFrameItWasAddedItFiresAtOnceThenEveryDelay) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 1, true);
  timer_->RestoreJob(id);
  Engine::Get().Step(0.25f);  // first pass: countdown 0 - 0.25 fires
  EXPECT_EQ(fired, 1);
  // The firing above restarted the countdown at 1, so it reads 0.75, 0.5, 0.25 and 0 over the next
  // four frames: the count rises on the 4th and again on the 8th.
  EXPECT_EQ(Run(8, fired), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3}));
}

TEST_F(TaskTimerTest, RestoredLaterItFiresWhenItsRunningCountdownEnds) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 1, true);
  Engine::Get().Step(0.25f);  // countdown restarts at 1
  Engine::Get().Step(0.25f);  // 0.75 left
  timer_->RestoreJob(id);
  // From 0.75 left, the third frame reaches 0 and fires; the fourth only begins the next
  // countdown.
  EXPECT_EQ(Run(4, fired), (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(TaskTimerTest, AOneShotJobFiresOnceAndLeavesTheTable) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 0.5f, false);
  timer_->RestoreJob(id);
  // A repeating job would fire on frames 1, 3 and 5 here, so a count of 1 shows the removal.
  Run(6, fired);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer_->FindJob(id));
  EXPECT_FALSE(timer_->LoopRunning());  // the empty table ended the loop
  // A later job starts a loop again.
  const int next = timer_->AddJob([&] { ++fired; }, 0.5f, false);
  timer_->RestoreJob(next);
  Run(1, fired);
  EXPECT_EQ(fired, 2);
}

TEST_F(TaskTimerTest, DoJobNowNeedsARunningCountdown) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 1, true);
  EXPECT_FALSE(timer_->DoJobNow(id));  // countdown still at 0
  Engine::Get().Step(0.25f);           // restarted at 1
  EXPECT_TRUE(timer_->DoJobNow(id));   // paused jobs too
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer_->DoJobNow(99));
  const int zero = timer_->AddJob([&] { ++fired; }, 0, true);
  Engine::Get().Step(0.25f);
  // With delay 0 the countdown restarts at 0 after each pass, so it never rises above the 0.01 s
  // that DoJobNow requires.
  EXPECT_FALSE(timer_->DoJobNow(zero));
}

TEST_F(TaskTimerTest, StopTimerResetsEveryCountdown) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 1, true);
  Engine::Get().Step(0.25f);
  Engine::Get().Step(0.25f);
  timer_->StopTimer();
  // The first frame restarted the countdown at 1 and the second left 0.75, so 1 can only come from
  // StopTimer.
  EXPECT_FLOAT_EQ(timer_->Job(id)->timer, 1.0f);
  EXPECT_FALSE(timer_->isPlay());
  timer_->RestoreJob(id);
  timer_->StartTimer();
  // A full countdown of 1 needs four frames; the 0.75 left before the stop would have fired on the
  // third.
  EXPECT_EQ(Run(4, fired), (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(TaskTimerTest, OnlyOneLoopCountsDownEvenAfterRepeatedStarts) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 1, true);
  timer_->RestoreJob(id);
  timer_->StartTimer();
  timer_->StartTimer();
  // One loop fires on frames 1 and 5. A second one would take off 0.5 s per frame and bring the
  // second firing forward to frame 3.
  EXPECT_EQ(Run(5, fired), (std::vector<int>{1, 1, 1, 1, 2}));
}

TEST_F(TaskTimerTest, AThrowingJobIsLoggedAndTheOthersGoOn) {
  qz::engine::LogCapture log;
  int fired = 0;
  timer_->RestoreJob(timer_->AddJob([] { throw std::runtime_error("job failed"); }, 0.25f, true));
  timer_->RestoreJob(timer_->AddJob([&] { ++fired; }, 0.25f, true));
  // The throwing job has the lower id and so runs first in each pass, which makes the second job's
  // count proof that the pass continued.
  EXPECT_EQ(Run(3, fired), (std::vector<int>{1, 2, 3}));
  // One entry per frame: the repeating job stays in the table after it throws.
  EXPECT_EQ(log.Count(qz::engine::LogType::Exception), 3u);
}

TEST_F(TaskTimerTest, JobsMayChangeTheTableWhileItIsCountedDown) {
  int fired = 0;
  int other = 0;
  other = timer_->AddJob([&] { ++fired; }, 0.25f, true);
  const int remover = timer_->AddJob([&] { timer_->RemoveJob(other); timer_->RemoveJob(remover); }, 0.25f, true);
  timer_->RestoreJob(remover);
  timer_->RestoreJob(other);
  Run(3, fired);
  EXPECT_FALSE(timer_->FindJob(remover));
  // Jobs run in id order, so the other job can fire in the first pass before the remover erases
  // it, but not in a later one.
  EXPECT_LE(fired, 1);
}

TEST_F(TaskTimerTest, PausingTheTimerStopsTheCountdown) {
  int fired = 0;
  const int id = timer_->AddJob([&] { ++fired; }, 0.25f, true);
  timer_->RestoreJob(id);
  Run(1, fired);
  timer_->PauseTimer();  // the running loop still makes the pass it meets next, then ends
  // The first of these frames still fires and raises the count to 2; the loop then finds the timer
  // paused and ends.
  EXPECT_EQ(Run(3, fired), (std::vector<int>{2, 2, 2}));
  EXPECT_FALSE(timer_->LoopRunning());
  timer_->StartTimer();
  // The job kept its place and its 0.25 s countdown through the pause, so one frame of the new
  // loop fires it.
  EXPECT_EQ(Run(1, fired), std::vector<int>{3});
}

TEST_F(TaskTimerTest, DisposeRemovesTheWholeObject) {
  timer_->AddJob([] {}, 1, true);
  // Taken before Dispose, so that the handle can be checked after the object is gone.
  auto object = timer_->gameObject();
  timer_->Dispose();
  Engine::Get().Step(0.25f);
  EXPECT_FALSE(object);
  EXPECT_FALSE(timer_);
}

}  // namespace
