/*
 * Hands actions from any thread to the consumer, oldest first. _Num mirrors the deque's size after
 * each change, so an idle Take returns without locking.
 */
#include "script_host/action_queue.h"

namespace LuaUsage {

void ActionQueue::Push(Action action) {
  std::lock_guard<std::mutex> lock(_theadlock);
  _Queue.push_back(std::move(action));
  _Num.store(static_cast<std::int32_t>(_Queue.size()), std::memory_order_release);
}

std::optional<ActionQueue::Action> ActionQueue::Take() {
  if (_Num.load(std::memory_order_acquire) <= 0) return std::nullopt;
  std::lock_guard<std::mutex> lock(_theadlock);
  // The count was read before the lock, so another Take may have emptied the queue since.
  if (_Queue.empty()) {
    _Num.store(0, std::memory_order_release);
    return std::nullopt;
  }
  Action action = std::move(_Queue.front());
  _Queue.pop_front();
  _Num.store(static_cast<std::int32_t>(_Queue.size()), std::memory_order_release);
  return action;
}

}  // namespace LuaUsage
