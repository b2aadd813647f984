/*
 * These tests treat the test thread as the engine's main thread and std::jthread workers as the
 * other callers. Time moves only when a test steps the engine, so pump runs can be counted
 * exactly; some tests call Pump directly and need no helper object. Where a worker waits for a
 * result, the test thread has to keep stepping until the worker reports through an atomic flag,
 * because the pump runs on the test thread.
 */
#include "foundation/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/loom_test_support.h"

namespace QZPlat {
namespace {

using qz::engine::Engine;
using qz::engine::LogType;

class MainThreadDispatcherTest : public testing::LoomFixture {};

// On the main thread the call bypasses the queue. It therefore runs though waiting is off, and its
// exception reaches the caller though safe mode is on.
TEST_F(MainThreadDispatcherTest, DispatchOnTheMainThreadRunsBeforeReturning) {
  bool ran = false;
  MainThreadDispatcher::DispatchToMainThread([&] { ran = true; }, false, true);
  EXPECT_TRUE(ran);
  EXPECT_EQ(MainThreadDispatcher::DispatchToMainThreadReturn<int>([] { return 5; }, true), 5);
  EXPECT_THROW(MainThreadDispatcher::DispatchToMainThread([] { throw std::runtime_error("x"); }, false, true),
               std::runtime_error);
}

TEST_F(MainThreadDispatcherTest, NothingRunsBeforeThePumpObjectExists) {
  int runs = 0;
  MainThreadDispatcher::QueueOnMainThread([&] { ++runs; });
  for (int i = 0; i < 5; ++i) Engine::Get().Step(0.1f);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(MainThreadDispatcher::helperCreated());
  MainThreadDispatcher::Init();
  MainThreadDispatcher::Init();  // idempotent: one pump object
  EXPECT_TRUE(MainThreadDispatcher::helperCreated());
  // A step of 0.1 s spans many 5 ms periods, yet the count stays at 1 because the action left the
  // queue when it ran.
  Engine::Get().Step(0.1f);
  EXPECT_EQ(runs, 1);
  auto helper = Engine::Get().Find("MainThreadDispatchHelper");
  ASSERT_TRUE(helper);
  EXPECT_TRUE(helper->hidden());
  EXPECT_TRUE(helper->surviveScene());
}

TEST_F(MainThreadDispatcherTest, EachPumpRunTakesOneCallAndOneActionInOrder) {
  std::vector<std::string> order;
  MainThreadDispatcher::QueueOnMainThread([&] { order.push_back("a1"); });
  MainThreadDispatcher::QueueOnMainThread(nullptr);
  MainThreadDispatcher::QueueOnMainThread([&] { order.push_back("a2"); });
  MainThreadDispatcher::Pump();
  EXPECT_EQ(order, std::vector<std::string>{"a1"});
  MainThreadDispatcher::Pump();  // the null action is skipped and takes this run
  MainThreadDispatcher::Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(MainThreadDispatcherTest, TheEnginePumpsEveryFiveMilliseconds) {
  MainThreadDispatcher::Init();
  int ran = 0;
  for (int i = 0; i < 20; ++i) MainThreadDispatcher::QueueOnMainThread([&] { ++ran; });
  // Ending half a period past the fourth run keeps float rounding from adding or losing one. The
  // next step brings the total to 0.0725 s, which is 14.5 periods and so 14 runs.
  Engine::Get().Step(0.0225f);  // runs at 5, 10, 15 and 20 ms: one action each
  EXPECT_EQ(ran, 4);
  Engine::Get().Step(0.05f);  // ten more periods
  EXPECT_EQ(ran, 14);
}

// Steps of 0.25 s and delays of 0.5 s and 0.75 s are exact in binary floating point, so an action
// falls due on the step that reaches its time. The throwing action sits between 1 and 3 to show
// that the loop continues past it.
TEST_F(MainThreadDispatcherTest, DelayedActionsRunWhenDueTogetherAndEachIsGuarded) {
  MainThreadDispatcher::Init();
  std::vector<int> order;
  MainThreadDispatcher::QueueOnMainThread([&] { order.push_back(1); }, 0.5f);
  MainThreadDispatcher::QueueOnMainThread([] { throw std::runtime_error("delayed boom"); }, 0.5f);
  MainThreadDispatcher::QueueOnMainThread([&] { order.push_back(3); }, 0.5f);
  MainThreadDispatcher::QueueOnMainThread([&] { order.push_back(4); }, 0.75f);
  Engine::Get().Step(0.25f);
  EXPECT_TRUE(order.empty());
  Engine::Get().Step(0.25f);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log_.Contains(LogType::Exception, "delayed boom"));
  Engine::Get().Step(0.25f);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

TEST_F(MainThreadDispatcherTest, AThrowingQueuedActionLeavesTheNextToTheNextRun) {
  bool second = false;
  MainThreadDispatcher::QueueOnMainThread([] { throw std::runtime_error("queued boom"); });
  MainThreadDispatcher::QueueOnMainThread([&] { second = true; });
  // Called directly, Pump has no engine around it to catch the exception, so it arrives here.
  EXPECT_THROW(MainThreadDispatcher::Pump(), std::runtime_error);
  EXPECT_FALSE(second);
  MainThreadDispatcher::Pump();
  EXPECT_TRUE(second);

  // Under the engine the pump goes on after the engine logged the failure.
  MainThreadDispatcher::Init();
  // A plain bool is enough, since the action and the predicate both run on the test thread.
  bool later = false;
  MainThreadDispatcher::QueueOnMainThread([] { throw std::runtime_error("engine boom"); });
  MainThreadDispatcher::QueueOnMainThread([&] { later = true; });
  EXPECT_TRUE(StepUntil([&] { return later; }));
  EXPECT_TRUE(log_.Contains(LogType::Exception, "engine boom"));
}

TEST_F(MainThreadDispatcherTest, AWorkerReceivesTheValueReturnedOnTheMainThread) {
  MainThreadDispatcher::Init();
  // Declared before the worker, so the jthread destructor joins before the variables it writes are
  // destroyed.
  std::atomic<int> got{0};
  std::atomic<bool> done{false};
  std::jthread worker([&] {
    // The value tells which thread ran the call: 42 on the main thread, -1 on any other.
    got = MainThreadDispatcher::DispatchToMainThreadReturn<int>(
        [] { return Engine::IsMainThread() ? 42 : -1; }, true);
    done = true;
  });
  EXPECT_TRUE(StepUntil([&] { return done.load(); }));
  EXPECT_EQ(got.load(), 42);
}

TEST_F(MainThreadDispatcherTest, SafeModeCallsLogTheirFailureOthersLeaveThePumpRun) {
  MainThreadDispatcher::Init();
  std::atomic<bool> done{false};
  std::jthread worker([&] {
    // The two failures differ in log type: the safe one is written as a plain Log entry, while the
    // unsafe one leaves Pump and is logged by the engine as an Exception. Neither is rethrown in
    // the worker, where an uncaught exception would terminate the process, and both waits end so
    // that done is set.
    MainThreadDispatcher::DispatchToMainThread([] { throw std::runtime_error("safe boom"); }, true, true);
    MainThreadDispatcher::DispatchToMainThread([] { throw std::runtime_error("unsafe boom"); }, true, false);
    done = true;
  });
  EXPECT_TRUE(StepUntil([&] { return done.load(); }));
  EXPECT_TRUE(log_.Contains(LogType::Log, "safe boom"));
  EXPECT_TRUE(log_.Contains(LogType::Exception, "unsafe boom"));
}

TEST_F(MainThreadDispatcherTest, AWaitingWorkerIsReleasedWhenTheEngineBecomesInactive) {
  MainThreadDispatcher::Init();
  std::atomic<bool> done{false};
  // Starts non-empty, so the final has_value check proves that the worker stored an empty result.
  std::any result = 1;
  std::jthread worker([&] {
    result = MainThreadDispatcher::DispatchToMainThreadReturn([]() -> std::any { return 7; }, true);
    done = true;
  });
  Engine::Get().ApplicationPause(true);  // no frames run while paused here
  // Joining without stepping works only because the pause ends the wait; the join also makes
  // reading the non-atomic result free of a data race.
  worker.join();
  EXPECT_TRUE(done.load());
  EXPECT_FALSE(result.has_value());
  Engine::Get().ApplicationPause(false);
}

TEST_F(MainThreadDispatcherTest, InitFromAWorkerBeforeTheMainThreadIsKnownIsRefused) {
  // The temporary jthread is joined at once, so the log is read after Init has returned.
  std::jthread([] { MainThreadDispatcher::Init(); }).join();
  EXPECT_TRUE(log_.Contains(LogType::Log, "Trying to Init a WorkerThread as the MainThread! "));
  EXPECT_FALSE(MainThreadDispatcher::helperCreated());
}

TEST_F(MainThreadDispatcherTest, ActionsFromManyThreadsAllArrive) {
  MainThreadDispatcher::Init();
  std::atomic<int> runs{0};
  {
    // The inner scope joins all four producers before the first step, so 200 actions (4 times 50)
    // are already queued. At one per 5 ms run, draining them takes about 1 s of engine time.
    std::vector<std::jthread> producers;
    for (int t = 0; t < 4; ++t) {
      producers.emplace_back([&] {
        for (int i = 0; i < 50; ++i) MainThreadDispatcher::QueueOnMainThread([&] { ++runs; });
      });
    }
  }
  EXPECT_TRUE(StepUntil([&] { return runs.load() == 200; }, 0.1f));
}

TEST_F(MainThreadDispatcherTest, FrameCounterIsCopiedEachFrame) {
  MainThreadDispatcher::Init();
  Engine::Get().Step(0.01f);
  Engine::Get().Step(0.01f);
  EXPECT_EQ(MainThreadDispatcher::currentFrame(), 2);
}

}  // namespace
}  // namespace QZPlat
