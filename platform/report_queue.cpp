/*
 * Implements the bounded queue as a ring that starts empty, grows one slot at a time up to the
 * capacity and then overwrites its oldest slot. The newest report sits size_ - 1 places after
 * head_, wrapping at the ring's current length and not at the capacity.
 */
#include "platform/report_queue.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {
void Fill(ReportLog& r, std::string_view level, std::string_view trace, std::string_view msg) {
  r.level.assign(level);
  r.trace.assign(trace);
  r.msg.assign(msg);
}
}  // namespace

bool ReportQueue::Push(std::string_view level, std::string_view trace, std::string_view msg) {
  if (size_ == capacity_) {
    Fill(ring_[head_], level, trace, msg);  // the oldest slot becomes the newest
    head_ = (head_ + 1) % ring_.size();
    return true;
  }
  if (size_ == ring_.size()) {
    // Every slot is in use and the ring may grow: put the oldest first, then append.
    std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
    head_ = 0;
    ring_.emplace_back();
    Fill(ring_.back(), level, trace, msg);
  } else {
    Fill(ring_[(head_ + size_) % ring_.size()], level, trace, msg);
  }
  ++size_;
  return false;
}

ReportLog ReportQueue::Pop() {
  if (size_ == 0) throw std::logic_error("ReportQueue::Pop on an empty queue");
  // Copied and not moved, so the slot keeps its text storage for a later Push.
  ReportLog out = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  --size_;
  return out;
}

std::size_t ReportQueue::SetCapacity(std::size_t capacity) {
  capacity = std::max<std::size_t>(capacity, 1);
  std::vector<ReportLog> kept;
  const std::size_t drop = size_ > capacity ? size_ - capacity : 0;
  // Starts past the dropped reports: with 3 queued and a capacity of 2, drop is 1 and the copy
  // begins at the second oldest.
  for (std::size_t i = drop; i < size_; ++i) kept.push_back(std::move(ring_[(head_ + i) % ring_.size()]));
  ring_ = std::move(kept);
  head_ = 0;
  size_ = ring_.size();
  capacity_ = capacity;
  return drop;
}
