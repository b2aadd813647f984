/*
 * Exercises the facade with real worker threads while the test thread plays the main thread. Join
 * shows what a worker did by itself; work it handed to the main thread runs only when the test
 * steps the engine, usually through StepUntil. Targets capture locals by reference, so a worker
 * must end before its test's locals go away.
 */
#include "foundation/loom.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/loom_test_support.h"

namespace QZPlat {
namespace {

using qz::engine::Engine;
using qz::engine::LogType;

class LoomTest : public testing::LoomFixture {};

TEST_F(LoomTest, WaitsOnTheMainThreadReturnAtOnceWithALogLine) {
  const auto before = std::chrono::steady_clock::now();
  // Neither wait could pass if honoured: 30 s exceeds the 5 s bound, and no frame is stepped here
  // to end the second. Each call logs one line, hence the count of 2.
  Loom::WaitForSeconds(30);
  Loom::WaitForNextFrame(1000);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_EQ(log_.Count(LogType::Log), 2u);
  EXPECT_TRUE(log_.Contains(LogType::Log, "Its not allowed to put the MainThread to sleep!"));
}

TEST_F(LoomTest, StartSingleThreadRunsOnAWorkerAndCreatesThePump) {
  std::atomic<bool> onWorker{false};
  auto t = Loom::StartSingleThread([&] { onWorker = !Loom::CheckIfMainThread(); }, ThreadPriority::Normal, true);
  // Checked before Join because the pump is made by StartSingleThread on the calling thread, not
  // by the worker.
  EXPECT_TRUE(MainThreadDispatcher::helperCreated());
  t->Join();
  EXPECT_TRUE(onWorker.load());
  EXPECT_FALSE(t->IsAlive());
}

TEST_F(LoomTest, ArgumentReachesTheParameterizedTarget) {
  std::atomic<int> got{0};
  auto t = Loom::StartSingleThread([&](std::any a) { got = std::any_cast<int>(a); }, std::any(17),
                                   ThreadPriority::Normal, false);
  t->Join();
  EXPECT_EQ(got.load(), 17);
}

TEST_F(LoomTest, LowerPrioritiesRaiseTheWorkersNiceValue) {
  // On Linux, id 0 means the calling thread, so the same call yields the base here and the
  // worker's own value inside the target.
  const int base = getpriority(PRIO_PROCESS, 0);
  struct Case {
    ThreadPriority priority;
    int expected;
  };
  // Nice values stop at 19: a base of 0 expects 10, 5 and 0, a base of 12 expects 19, 17 and 12.
  // The raised priorities are left out because their result depends on CAP_SYS_NICE.
  const Case cases[] = {{ThreadPriority::Lowest, std::min(base + 10, 19)},
                        {ThreadPriority::BelowNormal, std::min(base + 5, 19)},
                        {ThreadPriority::Normal, base}};
  for (const auto& c : cases) {
    // -100 lies outside the nice range, so a target that never ran cannot pass by accident.
    std::atomic<int> nice{-100};
    Loom::StartSingleThread([&] { nice = getpriority(PRIO_PROCESS, 0); }, c.priority, true)->Join();
    EXPECT_EQ(nice.load(), c.expected) << static_cast<int>(c.priority);
  }
}

TEST_F(LoomTest, SafeModeReportsAFailureOnTheMainThread) {
  Loom::StartSingleThread([] { throw std::runtime_error("worker boom"); }, ThreadPriority::Lowest, true)->Join();
  EXPECT_FALSE(log_.Contains("worker boom"));  // handed to the main thread, not yet run
  EXPECT_TRUE(StepUntil([&] { return log_.Contains(LogType::Error, "worker boom"); }));
}

TEST_F(LoomTest, WithoutSafeModeAFailureIsLoggedWhereItHappens) {
  Loom::StartSingleThread([] { throw std::runtime_error("raw boom"); }, ThreadPriority::Normal, false)->Join();
  EXPECT_TRUE(log_.Contains(LogType::Exception, "raw boom"));
}

TEST_F(LoomTest, AbortRunningThreadsInterruptsWaitingWorkers) {
  std::atomic<bool> waiting{false};
  std::atomic<bool> finishedWaiting{false};
  auto t = Loom::StartSingleThread(
      [&] {
        // Set before the wait, so the abort may arrive slightly earlier than the sleep; a stop
        // already requested still makes the wait throw.
        waiting = true;
        Loom::WaitForSeconds(600);
        finishedWaiting = true;
      },
      ThreadPriority::Normal, true);
  while (!waiting) std::this_thread::yield();
  Loom::AbortRunningThreads();
  EXPECT_FALSE(t->IsAlive());
  EXPECT_FALSE(finishedWaiting.load());
  EXPECT_TRUE(log_.Contains(LogType::Log, "Abort running Threads: 1"));
  EXPECT_TRUE(StepUntil([&] { return log_.Contains(LogType::Log, "interrupted"); }));
}

TEST_F(LoomTest, WorkerWaitsForFramesToPass) {
  std::atomic<bool> done{false};
  Loom::Init();
  // The expected 4 is this one frame plus the three the worker waits for.
  Engine::Get().Step(0.01f);
  auto t = Loom::StartSingleThread(
      [&] {
        Loom::WaitForNextFrame(3);
        done = true;
      },
      ThreadPriority::Normal, true);
  EXPECT_TRUE(StepUntil([&] { return done.load(); }));
  EXPECT_GE(MainThreadDispatcher::currentFrame(), 4);
}

TEST_F(LoomTest, WorkerWaitsEndOnceTheEngineHasStoppedRunning) {
  Loom::Init();
  Engine::Get().Quit(0);
  std::atomic<bool> waited{false};
  std::atomic<bool> aborted{false};
  auto t = Loom::StartSingleThread(
      [&] {
        Loom::WaitForSeconds(600);  // returns at once: the engine is not running any more
        Loom::WaitForNextFrame(600);
        // Reached only if both waits return without throwing, which separates them from the call
        // below that must throw.
        waited = true;
        try {
          Loom::SleepOrAbortIfEngineInactive();
        } catch (const ThreadInterruptedException&) {
          aborted = true;
          throw;
        }
      },
      ThreadPriority::Normal, true);
  t->Join();
  EXPECT_TRUE(waited.load());
  EXPECT_TRUE(aborted.load());
}

}  // namespace
}  // namespace QZPlat
