// QZPlat::Loom: the static thread facade. Starts worker threads, makes workers wait, and hands
// work to the main thread (forwarding to MainThreadDispatcher).
//
// Workers: StartSingleThread runs the target on a new std::jthread kept in the started-threads
// list. "Interrupting" a worker (AbortRunningThreads, SleepOrAbortIfEngineInactive) requests it to
// stop: the facade's waits (WaitForSeconds, WaitForNextFrame, SleepOrAbortIfEngineInactive) then
// throw ThreadInterruptedException in it; code that never waits through the facade is not stopped.
//
// Priority on Linux: threads of the normal scheduler have no priority of their own, only a nice
// value, so a ThreadPriority is applied (best effort) as the worker's nice value relative to the
// process: Lowest +10, BelowNormal +5, Normal 0, AboveNormal -5, Highest -10. Raising a thread
// above normal needs CAP_SYS_NICE; without it the thread stays at normal.
//
// Threads: every operation may be called from any thread unless it says otherwise.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/handle.h"
#include "foundation/call_back.h"
#include "foundation/main_thread_dispatcher.h"
#include "foundation/thread_pool_scheduler.h"

namespace QZPlat {

enum class ThreadPriority { Lowest = 0, BelowNormal = 1, Normal = 2, AboveNormal = 3, Highest = 4 };

using ThreadStart = std::function<void()>;
using ParameterizedThreadStart = std::function<void(std::any)>;

// Thrown inside a worker whose stop was requested, from the facade's waits.
class ThreadInterruptedException : public std::runtime_error {
 public:
  ThreadInterruptedException() : std::runtime_error("Thread was interrupted from a waiting state.") {}
};

// A worker started by the facade.
class LoomThread {
 public:
  LoomThread() = default;
  LoomThread(const LoomThread&) = delete;
  LoomThread& operator=(const LoomThread&) = delete;
  ~LoomThread();

  // Until the target has returned (or thrown).
  bool IsAlive() const { return alive_.load(std::memory_order_acquire); }
  ThreadPriority Priority() const { return priority_; }
  // Asks the worker to stop (its next facade wait throws ThreadInterruptedException).
  void Interrupt();
  // Waits for the worker to end (not from the worker itself).
  void Join();

 private:
  friend class Loom;
  std::jthread thread_;
  std::atomic<bool> alive_{true};
  ThreadPriority priority_ = ThreadPriority::Normal;
};

class Loom {
 public:
  Loom() = delete;

  // Prunes finished threads from the started-threads list and initialises the dispatcher (the
  // pump object and the engine-activity watch are made only on the main thread). Idempotent.
  static void Init();

  // Initialises as Init does and starts `targetMethod` on a new worker with `priority`. With
  // `safeMode`, an exception of the target is caught, dispatched to the main thread and written
  // there to the engine log (information log for an interruption, error log otherwise).
  static std::shared_ptr<LoomThread> StartSingleThread(ThreadStart targetMethod, ThreadPriority priority,
                                                       bool safeMode);
  static std::shared_ptr<LoomThread> StartSingleThread(ParameterizedThreadStart targetMethod, std::any argument,
                                                       ThreadPriority priority, bool safeMode);

  // Logs "Abort running Threads: N" (N started threads still alive), then interrupts and joins each
  // and empties the list. Not from a started worker.
  static void AbortRunningThreads();

  // On a worker: while the engine runs, sleeps seconds*1000 ms (rounded, at least 1), then waits in
  // 5 ms steps while the engine is inactive; returns at once when the engine stopped running. On
  // the main thread: logs "Its not allowed to put the MainThread to sleep!" and returns.
  static void WaitForSeconds(float seconds);
  // On a worker: waits, testing every 5 ms, until the frame counter has advanced by `waitFrames`
  // and the engine is active. On the main thread: the same line and an immediate return.
  static void WaitForNextFrame(int waitFrames);
  // On a worker: sleeps in 100 ms steps while the engine is inactive; once the engine has stopped
  // running, interrupts the calling worker (throws ThreadInterruptedException).
  static void SleepOrAbortIfEngineInactive();

  static void DispatchToMainThread(Tools::CallBack dispatchCall, bool waitForExecution, bool safeMode) {
    MainThreadDispatcher::DispatchToMainThread(std::move(dispatchCall), waitForExecution, safeMode);
  }
  template <class T>
  static void DispatchToMainThread(Tools::CallBackArg<T> dispatchCall, T dispatchArgument, bool waitForExecution,
                                   bool safeMode) {
    MainThreadDispatcher::DispatchToMainThread<T>(std::move(dispatchCall), std::move(dispatchArgument),
                                                  waitForExecution, safeMode);
  }
  static std::any DispatchToMainThreadReturn(Tools::CallBackReturn<> dispatchCall, bool safeMode) {
    return MainThreadDispatcher::DispatchToMainThreadReturn(std::move(dispatchCall), safeMode);
  }
  template <class T>
  static T DispatchToMainThreadReturn(Tools::CallBackReturn<T> dispatchCall, bool safeMode) {
    return MainThreadDispatcher::DispatchToMainThreadReturn<T>(std::move(dispatchCall), safeMode);
  }
  template <class T>
  static std::any DispatchToMainThreadReturn(Tools::CallBackArgRturn<T> dispatchCall, T dispatchArgument,
                                             bool safeMode) {
    return MainThreadDispatcher::DispatchToMainThreadReturn<T>(std::move(dispatchCall), std::move(dispatchArgument),
                                                               safeMode);
  }

  static void QueueOnMainThread(Action action) { MainThreadDispatcher::QueueOnMainThread(std::move(action)); }
  static void QueueOnMainThread(Action action, float time) {
    MainThreadDispatcher::QueueOnMainThread(std::move(action), time);
  }

  static bool CheckIfMainThread();
  static bool CheckEngineActive();

  // ---- thread pool (main thread) ----

  using Scheduler = qz::engine::Handle<ThreadPoolScheduler>;

  // A scheduler on a new scene object named `name` ("ThreadPoolScheduler" when empty).
  static Scheduler CreateThreadPoolScheduler() { return CreateThreadPoolScheduler({}); }
  static Scheduler CreateThreadPoolScheduler(std::string_view name);
  // Initialises as Init does and runs `workerObjects` on `scheduler` (a new one when null) with at
  // most `maxThreads` threads; returns the scheduler.
  static Scheduler StartMultithreadedWorkerObjects(ThreadPoolScheduler::Workers workerObjects,
                                                   ThreadPoolScheduler::CompleteCallback onComplete,
                                                   ThreadPoolScheduler::WorkerDoneCallback onWorkerDone,
                                                   int maxThreads, Scheduler scheduler = nullptr,
                                                   bool safeMode = true);

  // The same for a workload of items: `workerMethod` runs once per item on the pool; `onItemDone`
  // (main thread) gets each finished item, `onComplete` (main thread) all of them in their order.
  template <class T>
  using ItemWork = std::function<void(T&)>;
  template <class T>
  using ItemsDone = std::function<void(const std::vector<T>&)>;
  template <class T>
  using ItemDone = std::function<void(const T&)>;

  template <class T>
  static Scheduler StartMultithreadedWorkloadExecution(ItemWork<T> workerMethod, std::vector<T> workLoad,
                                                       ItemsDone<T> onComplete, int maxThreads) {
    return StartWorkload<T>(std::move(workerMethod), std::move(workLoad), std::move(onComplete), nullptr, maxThreads,
                            nullptr, true);
  }
  template <class T>
  static Scheduler StartMultithreadedWorkloadExecution(ItemWork<T> workerMethod, std::vector<T> workLoad,
                                                       ItemsDone<T> onComplete, ItemDone<T> onItemDone,
                                                       int maxThreads) {
    return StartWorkload<T>(std::move(workerMethod), std::move(workLoad), std::move(onComplete),
                            std::move(onItemDone), maxThreads, nullptr, true);
  }
  template <class T>
  static Scheduler StartMultithreadedWorkloadExecution(ItemWork<T> workerMethod, std::vector<T> workLoad,
                                                       ItemsDone<T> onComplete, int maxThreads, Scheduler scheduler,
                                                       bool safeMode) {
    return StartWorkload<T>(std::move(workerMethod), std::move(workLoad), std::move(onComplete), nullptr, maxThreads,
                            std::move(scheduler), safeMode);
  }
  template <class T>
  static Scheduler StartMultithreadedWorkloadExecution(ItemWork<T> workerMethod, std::vector<T> workLoad,
                                                       ItemsDone<T> onComplete, ItemDone<T> onItemDone,
                                                       int maxThreads, Scheduler scheduler, bool safeMode) {
    return StartWorkload<T>(std::move(workerMethod), std::move(workLoad), std::move(onComplete),
                            std::move(onItemDone), maxThreads, std::move(scheduler), safeMode);
  }

  // Tests: interrupts and joins every started worker and empties the list, silently.
  static void ResetForTests();

 private:
  static std::shared_ptr<LoomThread> StartWorker(std::function<void()> body, ThreadPriority priority, bool safeMode);

  template <class T>
  class WorkloadItem final : public IThreadWorker {
   public:
    WorkloadItem(std::shared_ptr<const ItemWork<T>> work, T item) : work_(std::move(work)), item_(std::move(item)) {}
    void ExecuteWork() override {
      if (*work_) (*work_)(item_);
    }
    const T& item() const { return item_; }

   private:
    std::shared_ptr<const ItemWork<T>> work_;
    T item_;
  };

  template <class T>
  static Scheduler StartWorkload(ItemWork<T> workerMethod, std::vector<T> workLoad, ItemsDone<T> onComplete,
                                 ItemDone<T> onItemDone, int maxThreads, Scheduler scheduler, bool safeMode) {
    auto work = std::make_shared<const ItemWork<T>>(std::move(workerMethod));
    ThreadPoolScheduler::Workers workers;
    workers.reserve(workLoad.size());
    for (auto& item : workLoad) workers.push_back(std::make_shared<WorkloadItem<T>>(work, std::move(item)));
    ThreadPoolScheduler::CompleteCallback complete;
    if (onComplete) {
      complete = [onComplete = std::move(onComplete)](const ThreadPoolScheduler::Workers& done) {
        std::vector<T> items;
        items.reserve(done.size());
        for (const auto& w : done) items.push_back(static_cast<const WorkloadItem<T>&>(*w).item());
        onComplete(items);
      };
    }
    ThreadPoolScheduler::WorkerDoneCallback itemDone;
    if (onItemDone) {
      itemDone = [onItemDone = std::move(onItemDone)](const std::shared_ptr<IThreadWorker>& w) {
        onItemDone(static_cast<const WorkloadItem<T>&>(*w).item());
      };
    }
    return StartMultithreadedWorkerObjects(std::move(workers), std::move(complete), std::move(itemDone), maxThreads,
                                           std::move(scheduler), safeMode);
  }
};

}  // namespace QZPlat
