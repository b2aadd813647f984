// QZPlat::DispatchAction / ThreadDispatchAction: one call handed to the main thread by
// MainThreadDispatcher::DispatchToMainThread*. The worker that dispatched it may wait for it and
// then read its result.
//
// Threads: built on the dispatching thread, run on the main thread; Executed and Result may be
// read from any thread (the result is published before the executed flag).
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <utility>

namespace QZPlat {

class DispatchAction {
 public:
  virtual ~DispatchAction() = default;
  virtual bool Executed() const = 0;
  virtual void ExecuteDispatch() = 0;
};

class ThreadDispatchAction final : public DispatchAction {
 public:
  // `call` returns the dispatch result (empty for calls without one).
  ThreadDispatchAction(std::function<std::any()> call, bool safeMode)
      : call_(std::move(call)), safeMode_(safeMode) {}

  bool Executed() const override { return executed_.load(std::memory_order_acquire); }

  // Runs the call (main thread). With safeMode an exception is written to the engine's
  // information log; without, it leaves this function. The action counts as executed either way.
  void ExecuteDispatch() override;

  // The stored result once Executed; empty before.
  std::any Result() const { return Executed() ? dispatchExecutionResult_ : std::any(); }
  bool safeMode() const { return safeMode_; }

 private:
  std::function<std::any()> call_;
  bool safeMode_;
  std::any dispatchExecutionResult_;  // written before executed_ is set
  std::atomic<bool> executed_{false};
};

}  // namespace QZPlat
