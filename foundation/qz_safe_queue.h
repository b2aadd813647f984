// Tools::QZSafeQueue<T>: a first-in-first-out queue whose every operation (Count included) holds
// the queue's own lock, so any number of threads may enqueue and dequeue. Taking or peeking from an
// empty queue throws std::runtime_error (after the lock is released); callers test Count first. A
// Count followed by a Dequeue is two locked steps: that is safe only for the one thread that takes
// items from a queue.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Tools {

template <class T>
class QZSafeQueue {
 public:
  QZSafeQueue() = default;
  QZSafeQueue(const QZSafeQueue&) = delete;
  QZSafeQueue& operator=(const QZSafeQueue&) = delete;

  int Count() const {
    std::lock_guard lock(mutex_);
    return list_ ? static_cast<int>(list_->size()) : Dead();
  }

  void Enqueue(T t) {
    std::lock_guard lock(mutex_);
    if (!list_) Dead();
    list_->push_back(std::move(t));
  }

  // Enqueue, then `after()` before the lock is released (for a count kept beside the queue, which
  // then never runs ahead of the items). Nothing is called when the enqueue throws.
  template <class F>
  void Enqueue(T t, F&& after) {
    std::lock_guard lock(mutex_);
    if (!list_) Dead();
    list_->push_back(std::move(t));
    after();
  }

  // The head, removed, with `before()` called under the same lock just before; nothing (and no
  // call) when the queue is empty.
  template <class F>
  std::optional<T> TryDequeue(F&& before) {
    std::optional<T> head;
    std::lock_guard lock(mutex_);
    if (!list_) Dead();
    if (list_->empty()) return head;
    before();
    head.emplace(std::move(list_->front()));
    list_->pop_front();
    return head;
  }

  // Removes and returns the head.
  T Dequeue() {
    std::optional<T> head;
    {
      std::lock_guard lock(mutex_);
      if (!list_) Dead();
      if (!list_->empty()) {
        head.emplace(std::move(list_->front()));
        list_->pop_front();
      }
    }
    if (!head) throw std::runtime_error("Queue empty.");
    return std::move(*head);
  }

  // A copy of the head, which stays in the queue.
  T Peek() const {
    std::optional<T> head;
    {
      std::lock_guard lock(mutex_);
      if (!list_) Dead();
      if (!list_->empty()) head.emplace(list_->front());
    }
    if (!head) throw std::runtime_error("Queue empty.");
    return std::move(*head);
  }

  void Clear() {
    std::deque<T> dropped;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    if (!list_) Dead();
    dropped.swap(*list_);
  }

  // Empties the queue and drops it; a second call does nothing; any other use afterwards throws.
  void DestroySelf() {
    std::optional<std::deque<T>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(list_);
  }

 private:
  [[noreturn]] static int Dead() { throw std::logic_error("QZSafeQueue used after DestroySelf"); }

  mutable std::mutex mutex_;                          // guards list_
  std::optional<std::deque<T>> list_{std::in_place};  // empty after DestroySelf
};

}  // namespace Tools
