// Coroutines: resumable step objects that a component runs across frames.
//
// A Routine is resumed by the engine on the main thread; each Resume() runs one step and returns
// what to wait for before the next step:
//   Yield::NextFrame()        resume during the next frame's coroutine phase (after Update)
//   Yield::EndOfFrame()       resume in this frame's end-of-frame phase (after LateUpdate); when
//                             yielded during that phase, in the next frame's
//   Yield::Seconds(s)         resume in the first coroutine phase of a later frame at which
//                             scaled time has advanced by at least s
//   Yield::Nested(routine)    start `routine` on the same component now and resume when it ends
//                             (at once when it ends during its first step)
//   Yield::Wait(coroutine)    resume when an already started coroutine has ended (at once when
//                             it has ended already)
//   Yield::Until(operation)   resume in the first coroutine phase at which the operation is done
//   Yield::Done()             end the coroutine
// StartCoroutine runs the first step at once, like the engine's own coroutines. A coroutine ends
// when it returns Done, when it throws (logged as an exception entry), when it is stopped, when its
// component is destroyed, or when the component's scene object is deactivated.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <variant>

namespace qz::engine {

// A unit of work that finishes later, possibly on another thread (web requests, scene loads).
// Complete() and SetProgress() may be called from any thread.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const { return done_.load(std::memory_order_acquire); }
  float progress() const { return progress_.load(std::memory_order_acquire); }
  void SetProgress(float p) { progress_.store(p, std::memory_order_release); }
  void Complete() {
    progress_.store(1.0f, std::memory_order_release);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0.0f};
};

class Routine;

namespace detail {
struct CoroutineState;
}

// Weak reference to a started coroutine (for StopCoroutine and Yield::Wait).
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::weak_ptr<detail::CoroutineState> s) : state_(std::move(s)) {}
  // True while the coroutine has not ended. Main thread.
  bool running() const;
  const std::weak_ptr<detail::CoroutineState>& state() const { return state_; }

 private:
  std::weak_ptr<detail::CoroutineState> state_;
};

class Yield {
 public:
  enum class Kind { Done, NextFrame, EndOfFrame, Seconds, Nested, Wait, Until };

  static Yield Done() { return Yield(Kind::Done); }
  static Yield NextFrame() { return Yield(Kind::NextFrame); }
  static Yield EndOfFrame() { return Yield(Kind::EndOfFrame); }
  static Yield Seconds(float seconds) {
    Yield y(Kind::Seconds);
    y.seconds_ = seconds;
    return y;
  }
  static Yield Nested(std::shared_ptr<Routine> routine) {
    Yield y(Kind::Nested);
    y.routine_ = std::move(routine);
    return y;
  }
  static Yield Wait(Coroutine c) {
    Yield y(Kind::Wait);
    y.wait_ = std::move(c);
    return y;
  }
  static Yield Until(std::shared_ptr<AsyncOperation> op) {
    Yield y(Kind::Until);
    y.operation_ = std::move(op);
    return y;
  }

  Kind kind() const { return kind_; }
  float seconds() const { return seconds_; }
  const std::shared_ptr<Routine>& routine() const { return routine_; }
  const Coroutine& waited() const { return wait_; }
  const std::shared_ptr<AsyncOperation>& operation() const { return operation_; }

 private:
  explicit Yield(Kind k) : kind_(k) {}
  Kind kind_;
  float seconds_ = 0.0f;
  std::shared_ptr<Routine> routine_;
  Coroutine wait_;
  std::shared_ptr<AsyncOperation> operation_;
};

class Routine {
 public:
  virtual ~Routine() = default;
  // One step; main thread.
  virtual Yield Resume() = 0;
};

// A routine whose every step calls `step` (which keeps its own state, e.g. a counter it captures).
std::shared_ptr<Routine> MakeRoutine(std::function<Yield()> step);

}  // namespace qz::engine
