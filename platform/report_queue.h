// ReportQueue: the log reporter's bounded first-in-first-out queue of reports. A ring over one
// vector, so a full queue drops its oldest report by overwriting it, and the texts' storage is
// reused: queueing allocates nothing once the ring has grown and the texts fit.
// Not locked itself: its owner guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/report_log.h"

class ReportQueue {
 public:
  explicit ReportQueue(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  // Appends a report (its model stays empty: the owner fills it in when it takes the report, as
  // it is the same for every report); when the queue is full the oldest is dropped first. True
  // when one was.
  bool Push(std::string_view level, std::string_view trace, std::string_view msg);
  // Takes the oldest report out (the queue must not be empty).
  ReportLog Pop();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  // Keeps the newest `capacity` reports; returns how many were dropped.
  std::size_t SetCapacity(std::size_t capacity);

 private:
  std::size_t capacity_;
  std::vector<ReportLog> ring_;  // grows up to capacity_
  std::size_t head_ = 0;          // index of the oldest report
  std::size_t size_ = 0;
};
