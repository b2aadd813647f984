/*
 * Runs workloads through the Loom thread pool scheduler and checks how many threads do the work,
 * where and how often results are reported, and what failure, an empty set, abort and destruction
 * lead to. The worker lambdas run off the main thread, so the state they share with a test is
 * atomic or locked. Completion arrives while the engine is stepped, so each test that expects it
 * steps the engine after starting the work.
 */
#include "foundation/thread_pool_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "foundation/loom.h"
#include "foundation/loom_test_support.h"

namespace QZPlat {
namespace {

using qz::engine::Engine;
using qz::engine::LogType;

class ThreadPoolSchedulerTest : public testing::LoomFixture {};

TEST_F(ThreadPoolSchedulerTest, AWorkloadRunsOnAtMostTheGivenThreadsAndReportsOnTheMainThread) {
  std::mutex lock;  // guards threads
  std::set<std::thread::id> threads;
  std::vector<int> load;
  for (int i = 0; i < 40; ++i) load.push_back(i);
  int itemsReported = 0;
  bool itemsOnMain = true;
  std::vector<int> completed;
  int completions = 0;
  auto scheduler = Loom::StartMultithreadedWorkloadExecution<int>(
      [&](int& x) {
        {
          std::lock_guard g(lock);
          threads.insert(std::this_thread::get_id());
        }
        // The item is changed through its reference, and that is how results reach the completion
        // callback: 7 becomes 49 in the same slot.
        x = x * x;
      },
      load,
      [&](const std::vector<int>& items) {
        completed = items;
        ++completions;
      },
      [&](const int&) {
        ++itemsReported;
        // Once one report comes from another thread the flag stays false, whatever later reports
        // do.
        itemsOnMain = itemsOnMain && Loom::CheckIfMainThread();
      },
      3);
  ASSERT_TRUE(scheduler);
  EXPECT_EQ(scheduler->gameObject()->name(), "ThreadPoolScheduler");
  EXPECT_TRUE(scheduler->IsBusy());
  ASSERT_TRUE(StepUntil([&] { return completions > 0; }));
  // One more step gives a wrongly repeated completion the chance to show up in the count.
  Engine::Get().Step(0.01f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(itemsReported, 40);
  EXPECT_TRUE(itemsOnMain);
  ASSERT_EQ(completed.size(), 40u);
  // Also proves that results keep the input order, although the threads may finish items in
  // another order.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(completed[static_cast<size_t>(i)], i * i);
  // Only an upper bound, because a quick thread may take many items before another one gets its
  // first.
  EXPECT_LE(threads.size(), 3u);
  EXPECT_FALSE(threads.count(std::this_thread::get_id()));
  EXPECT_FALSE(scheduler->IsBusy());
  EXPECT_EQ(scheduler->Progress(), 1.0f);
}

TEST_F(ThreadPoolSchedulerTest, SchedulerObjectsAreNamed) {
  EXPECT_EQ(Loom::CreateThreadPoolScheduler()->gameObject()->name(), "ThreadPoolScheduler");
  // An empty name gives the default name, not an unnamed object.
  EXPECT_EQ(Loom::CreateThreadPoolScheduler("")->gameObject()->name(), "ThreadPoolScheduler");
  EXPECT_EQ(Loom::CreateThreadPoolScheduler("Decoders")->gameObject()->name(), "Decoders");
}

TEST_F(ThreadPoolSchedulerTest, AFailingWorkerStillCountsAsFinished) {
  struct Case {
    bool safeMode;
    LogType logged;
  };
  // Item 1 throws in both cases and completion must still come; safeMode only changes whether the
  // failure is logged as Error or as Exception.
  for (const Case c : {Case{true, LogType::Error}, Case{false, LogType::Exception}}) {
    SCOPED_TRACE(c.safeMode);
    log_.Clear();
    bool done = false;
    Loom::StartMultithreadedWorkloadExecution<int>(
        [](int& x) {
          if (x == 1) throw std::runtime_error("item failed");
        },
        {0, 1, 2}, [&](const std::vector<int>&) { done = true; }, 2, nullptr, c.safeMode);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(log_.Contains(c.logged, "item failed"));
  }
}

TEST_F(ThreadPoolSchedulerTest, AnEmptySetCompletesOnTheNextUpdate) {
  bool done = false;
  auto scheduler = Loom::StartMultithreadedWorkerObjects({}, [&](const ThreadPoolScheduler::Workers& w) {
    // Stays false if the callback is handed any worker, so done proves both the call and the empty
    // set.
    done = w.empty();
  }, nullptr, 4);
  // Completion must not run inside the start call, even with nothing to do.
  EXPECT_FALSE(done);
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(done);
}

TEST_F(ThreadPoolSchedulerTest, AbortInterruptsRunningWorkersAndReportsNothing) {
  std::atomic<int> started{0};
  std::atomic<int> finishedWaiting{0};
  bool reported = false;
  auto scheduler = Loom::StartMultithreadedWorkloadExecution<int>(
      [&](int&) {
        ++started;
        // Far longer than the test may take, so Abort can join soon only if it cuts this wait
        // short.
        Loom::WaitForSeconds(600);
        ++finishedWaiting;
      },
      {1, 2, 3, 4, 5}, [&](const std::vector<int>&) { reported = true; }, 2);
  while (started.load() < 2) std::this_thread::yield();
  scheduler->Abort();  // joins: the waits were cut short
  // Two threads are each held in their first of five items; a third start would mean a worker took
  // another item after the abort.
  EXPECT_EQ(started.load(), 2);
  EXPECT_EQ(finishedWaiting.load(), 0);
  EXPECT_FALSE(scheduler->IsBusy());
  // Several updates, so that a completion still queued at the abort would be delivered and
  // noticed.
  for (int i = 0; i < 5; ++i) Engine::Get().Step(0.01f);
  EXPECT_FALSE(reported);
}

TEST_F(ThreadPoolSchedulerTest, DestroyingTheSchedulerStopsItsThreads) {
  std::atomic<bool> waiting{false};
  auto scheduler = Loom::StartMultithreadedWorkloadExecution<int>(
      [&](int&) {
        waiting = true;
        Loom::WaitForSeconds(600);
      },
      {1}, nullptr, 1);
  while (!waiting.load()) std::this_thread::yield();
  // The worker is inside its long wait here, and its lambda refers to a local of this test, so the
  // thread has to be stopped before the test returns.
  Engine::Get().DestroyImmediate(scheduler->gameObject());
  // The handle outlives the object and must then test as false.
  EXPECT_FALSE(scheduler);
}

}  // namespace
}  // namespace QZPlat
