/*
 * Work enters from any thread through three containers in one shared state object and leaves them
 * on the engine's main thread. Calls made off the main thread are wrapped in a
 * ThreadDispatchAction that the caller may wait on; plain actions go into a second queue, and
 * timed ones into a list under its own mutex. The helper component, created by Init, invokes Pump
 * repeatedly and mirrors its own lifetime in helperAlive, which is how Init knows whether an
 * object is still needed.
 */
#include "foundation/main_thread_dispatcher.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "foundation/engine_activity_watch.h"
#include "foundation/loom_wait.h"
#include "foundation/main_thread_dispatch_helper.h"
#include "foundation/qz_safe_queue.h"
#include "foundation/thread_dispatch_action.h"

namespace QZPlat {
namespace {

struct DispatcherState {
  Tools::QZSafeQueue<std::shared_ptr<DispatchAction>> dispatchActions;
  Tools::QZSafeQueue<Action> actions;
  std::mutex delayedLock;  // guards delayed
  std::vector<DelayedQueueItem> delayed;
  std::atomic<int> currentFrame{0};
  std::atomic<bool> mainRecorded{false};
  std::atomic<bool> helperAlive{false};
};

// The function-local static is built on first use, and C++ makes that construction thread-safe, so
// a worker may be the first to queue something.
DispatcherState& S() {
  static DispatcherState state;
  return state;
}

}  // namespace

void MainThreadDispatcher::Init() {
  DispatcherState& s = S();
  if (!qz::engine::Engine::IsMainThread()) {
    if (!s.mainRecorded.load(std::memory_order_acquire)) {
      qz::engine::Log::Info("Trying to Init a WorkerThread as the MainThread! ");
    }
    return;
  }
  s.mainRecorded.store(true, std::memory_order_release);
  if (s.helperAlive.load(std::memory_order_acquire)) return;
  auto object = qz::engine::Engine::Get().CreateObject("MainThreadDispatchHelper");
  object->SetHidden(true);
  object->SetSurviveScene(true);
  object->AddComponent<MainThreadDispatchHelper>();
}

bool MainThreadDispatcher::helperCreated() { return S().helperAlive.load(std::memory_order_acquire); }

int MainThreadDispatcher::currentFrame() { return S().currentFrame.load(std::memory_order_acquire); }

void MainThreadDispatcher::SetCurrentFrame(int frame) { S().currentFrame.store(frame, std::memory_order_release); }

void MainThreadDispatcher::QueueOnMainThread(Action action) { S().actions.Enqueue(std::move(action)); }

void MainThreadDispatcher::QueueOnMainThread(Action action, float time) {
  if (time == 0.0f) {
    QueueOnMainThread(std::move(action));
    return;
  }
  DispatcherState& s = S();
  // The due time is fixed here, when the action is queued, so a late pump run does not push it
  // back further.
  const float due = qz::engine::Time::time() + time;
  std::lock_guard lock(s.delayedLock);
  s.delayed.push_back(DelayedQueueItem{due, std::move(action)});
}

std::any MainThreadDispatcher::Dispatch(std::function<std::any()> call, bool waitForExecution, bool safeMode) {
  // Queueing and waiting here would block the very thread that runs the pump, so the call is made
  // directly.
  if (qz::engine::Engine::IsMainThread()) return call ? call() : std::any();
  auto action = std::make_shared<ThreadDispatchAction>(std::move(call), safeMode);
  // The queue and this function share ownership, so a caller that stops waiting leaves the pump a
  // valid object to run.
  S().dispatchActions.Enqueue(action);
  if (!waitForExecution) return {};
  while (!action->Executed() && EngineActivityWatch::Active()) detail::SleepInterruptible(5);
  return action->Result();
}

void MainThreadDispatcher::DispatchToMainThread(Tools::CallBack dispatchCall, bool waitForExecution, bool safeMode) {
  if (!dispatchCall) return;
  Dispatch(
      [call = std::move(dispatchCall)]() -> std::any {
        call();
        return {};
      },
      waitForExecution, safeMode);
}

std::any MainThreadDispatcher::DispatchToMainThreadReturn(Tools::CallBackReturn<> dispatchCall, bool safeMode) {
  if (!dispatchCall) return {};
  return Dispatch(std::move(dispatchCall), true, safeMode);
}

void MainThreadDispatcher::DispatchActionsIfPresent() {
  DispatcherState& s = S();
  if (s.dispatchActions.Count() == 0) return;  // the pump is the only taker
  auto action = s.dispatchActions.Dequeue();
  if (action) action->ExecuteDispatch();
}

void MainThreadDispatcher::RunActioin() {
  DispatcherState& s = S();
  if (s.actions.Count() == 0) return;
  // The action is off the queue before it runs, so one that throws is not retried.
  Action action = s.actions.Dequeue();
  if (action) action();
}

void MainThreadDispatcher::RunDelayAction() {
  DispatcherState& s = S();
  std::vector<DelayedQueueItem> currentDelayed;
  {
    std::lock_guard lock(s.delayedLock);
    if (s.delayed.empty()) return;
    const float now = qz::engine::Time::time();
    std::vector<DelayedQueueItem> later;
    // With now at 10.0, items due at 9.5 and 10.0 move to currentDelayed and one due at 10.4 is
    // kept. Both lists keep queueing order, so due actions run in the order they were queued, not
    // by due time.
    for (auto& item : s.delayed) (item.time <= now ? currentDelayed : later).push_back(std::move(item));
    s.delayed.swap(later);
  }
  // The lock is released by now, so an action may queue another delayed action without deadlocking
  // on the same mutex.
  for (auto& item : currentDelayed) {
    try {
      if (item.action) item.action();
    } catch (const std::exception& e) {
      qz::engine::Log::Exception(e);
    } catch (...) {
      qz::engine::Log::Exception("unknown exception", "");
    }
  }
}

void MainThreadDispatcher::Pump() {
  DispatchActionsIfPresent();
  RunActioin();
  RunDelayAction();
}

bool MainThreadDispatcher::IsEnable() { return S().dispatchActions.Count() > 0; }

void MainThreadDispatcher::ResetForTests() {
  DispatcherState& s = S();
  s.dispatchActions.Clear();
  s.actions.Clear();
  // Outlives the locked block, so the dropped actions and whatever they captured are destroyed
  // after the lock is released.
  std::vector<DelayedQueueItem> dropped;
  {
    std::lock_guard lock(s.delayedLock);
    dropped.swap(s.delayed);
  }
  s.currentFrame.store(0);
  s.mainRecorded.store(false);
}

void MainThreadDispatchHelper::Awake() {
  // Must come before Init, which would otherwise see no helper and create a second object.
  S().helperAlive.store(true, std::memory_order_release);
  MainThreadDispatcher::Init();  // records the main thread
  EngineActivityWatch::Ensure();
  DefineMethod("DispatchActions", [] { MainThreadDispatcher::Pump(); });
  // At one dispatched call and one queued action per run, 0.005 s limits each queue to about 200
  // items per second of engine time.
  InvokeRepeating("DispatchActions", WaitForSecondsTime, WaitForSecondsTime);
}

void MainThreadDispatchHelper::Update() { MainThreadDispatcher::SetCurrentFrame(qz::engine::Time::frameCount()); }

void MainThreadDispatchHelper::OnDestroy() { S().helperAlive.store(false, std::memory_order_release); }

}  // namespace QZPlat
