// The pending actions behind SyncThreadInvoke. Shared between the component (the consumer, on the
// main thread) and producers on any thread, which may still hold it after the component is gone:
// their pushes then land in a queue that nobody runs, which is how a destroyed host drops work.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace LuaUsage {

class ActionQueue {
 public:
  using Action = std::function<void()>;

  // Any thread. A null (empty) action is accepted and uses up one frame.
  void Push(Action action);
  // The oldest action, when the last known count says there is one. Takes no lock in an idle
  // frame: a stale zero delays an action by one frame at most.
  std::optional<Action> Take();
  // Pending count as of the last change (read without the lock).
  std::int32_t Count() const { return _Num.load(std::memory_order_acquire); }

 private:
  std::mutex _theadlock;  // guards _Queue and writes of _Num
  std::deque<Action> _Queue;
  std::atomic<std::int32_t> _Num{0};
};

}  // namespace LuaUsage
