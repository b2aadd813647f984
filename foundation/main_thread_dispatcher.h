// QZPlat::MainThreadDispatcher: the process-wide queues through which any thread hands work to the
// engine's main thread, drained there by the pump of the hidden "MainThreadDispatchHelper" object
// (a repeating invocation every 0.005 s of engine time). Each pump run takes, in this order, one
// dispatched call, one queued action, and every delayed action that is due.
//
// Until Init (or Loom::StartSingleThread) has created the pump object on the main thread, queued
// and dispatched work waits. A queued action that throws is not caught by the pump: the engine
// logs it and the rest of that run is skipped. Each due delayed action is guarded on its own: one
// that throws is logged as an exception entry and the others of the run still run.
//
// Threads: QueueOnMainThread and DispatchToMainThread* from any thread; Init and the pump steps on
// the main thread. The locked queues have their own locks; the delayed list has one lock, never
// held while an action runs.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/call_back.h"

namespace QZPlat {

using Action = std::function<void()>;

struct DelayedQueueItem {
  float time;  // engine time (seconds) at which the action is due
  Action action;
};

class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = delete;

  // On the main thread: creates the pump object when it does not exist (again after the engine
  // destroyed it, e.g. by Engine::Reset). Elsewhere: writes the worker-thread line when no main
  // thread has been recorded yet, and creates nothing. Idempotent.
  static void Init();
  // Whether the pump object exists.
  static bool helperCreated();
  // The engine's frame counter as last seen by the pump object.
  static int currentFrame();

  // Queues `action` for a pump run (a null action is skipped there).
  static void QueueOnMainThread(Action action);
  // Queues `action` to run `time` seconds of engine time from now; 0 means no delay.
  static void QueueOnMainThread(Action action, float time);

  // On the main thread: runs the call at once (its exception reaches the caller). Elsewhere: hands
  // it to the pump and, with `waitForExecution`, blocks until it has run or the engine is no longer
  // active.
  static void DispatchToMainThread(Tools::CallBack dispatchCall, bool waitForExecution, bool safeMode);
  template <class T>
  static void DispatchToMainThread(Tools::CallBackArg<T> dispatchCall, T dispatchArgument, bool waitForExecution,
                                   bool safeMode) {
    if (!dispatchCall) return;
    Dispatch(
        [call = std::move(dispatchCall), arg = std::move(dispatchArgument)]() mutable -> std::any {
          call(arg);
          return {};
        },
        waitForExecution, safeMode);
  }

  // As DispatchToMainThread with waiting always on; the call's result (empty, or T's default, when
  // waiting ended because the engine became inactive).
  static std::any DispatchToMainThreadReturn(Tools::CallBackReturn<> dispatchCall, bool safeMode);
  template <class T>
  static T DispatchToMainThreadReturn(Tools::CallBackReturn<T> dispatchCall, bool safeMode) {
    if (!dispatchCall) return T{};
    std::any r = Dispatch([call = std::move(dispatchCall)]() -> std::any { return std::any(call()); }, true, safeMode);
    if (auto* v = std::any_cast<T>(&r)) return std::move(*v);
    return T{};
  }
  template <class T>
  static std::any DispatchToMainThreadReturn(Tools::CallBackArgRturn<T> dispatchCall, T dispatchArgument,
                                             bool safeMode) {
    if (!dispatchCall) return {};
    return Dispatch([call = std::move(dispatchCall), arg = std::move(dispatchArgument)]() mutable { return call(arg); },
                    true, safeMode);
  }

  // The pump's three steps (main thread).
  static void DispatchActionsIfPresent();
  static void RunActioin();
  static void RunDelayAction();
  // One whole pump run: the three steps in order.
  static void Pump();
  // True when a dispatched call is waiting.
  static bool IsEnable();

  // Tests: drops every waiting call and action and forgets the main-thread record (main thread).
  static void ResetForTests();

 private:
  friend class MainThreadDispatchHelper;
  // Runs or hands over one call; returns its result when it ran (or was waited for).
  static std::any Dispatch(std::function<std::any()> call, bool waitForExecution, bool safeMode);
  static void SetCurrentFrame(int frame);
};

}  // namespace QZPlat
