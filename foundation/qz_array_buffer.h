// Tools::QZArrayBuffer<T>: a ring buffer over one preallocated array. Elements are written at the
// write position and read (or only looked at) from the read position; both wrap at the end of the
// array, so every bulk copy is at most two pieces.
//
// The buffer never grows by itself: its owner enlarges it by setting Capacity, which keeps the
// unread elements. A write that does not fit in Space fails with std::overflow_error and writes
// nothing, so unread data is never overwritten and nothing is dropped silently.
//
// Threads: no lock. One thread at a time (the owner) uses a buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tools {

template <class T>
class QZArrayBuffer {
 public:
  static constexpr int32_t kDefaultCapacity = 0x80000;  // 524,288 elements

  QZArrayBuffer() : QZArrayBuffer(kDefaultCapacity) {}

  explicit QZArrayBuffer(int32_t capacity) {
    if (capacity < 0) throw std::invalid_argument("QZArrayBuffer: negative capacity");
    dataBuf_.resize(static_cast<size_t>(capacity));
    capacity_ = capacity;
    space_ = capacity;
  }

  // Takes `buf` as the storage; it starts empty.
  explicit QZArrayBuffer(std::vector<T> buf) : QZArrayBuffer(std::move(buf), 0, 0) {}

  // Takes `buf` as the storage; the `size` elements from `offset` are unread data.
  QZArrayBuffer(std::vector<T> buf, int32_t offset, int32_t size) {
    const auto len = static_cast<int64_t>(buf.size());
    if (len > INT32_MAX) throw std::invalid_argument("QZArrayBuffer: storage too large");
    if (offset < 0 || size < 0 || int64_t{offset} + size > len) {
      throw std::out_of_range("QZArrayBuffer: offset " + std::to_string(offset) + " + size " +
                              std::to_string(size) + " exceeds storage length " + std::to_string(len));
    }
    dataBuf_ = std::move(buf);
    capacity_ = static_cast<int32_t>(len);
    rd_nxt_ = offset;
    wr_nxt_ = Wrap(offset + size);
    available_ = size;
    space_ = capacity_ - size;
    if (capacity_ > 0 && rd_nxt_ == capacity_) rd_nxt_ = 0;
  }

  int32_t Space() const {
    CheckAlive();
    return space_;
  }
  int32_t Available() const {
    CheckAlive();
    return available_;
  }
  int32_t Capacity() const {
    CheckAlive();
    return capacity_;
  }

  // Reallocates to `value` elements keeping the unread ones (moved to index 0). Nothing happens for
  // 0, for less than Available, or for the current capacity.
  void SetCapacity(int32_t value) {
    CheckAlive();
    if (value == 0 || value < available_ || value == capacity_) return;
    std::vector<T> fresh(static_cast<size_t>(value));
    int32_t rp = 0, wp = 0;
    PeekData(std::span<T>(fresh), 0, available_, rp, wp);
    dataBuf_ = std::move(fresh);
    capacity_ = value;
    rd_nxt_ = 0;
    wr_nxt_ = available_ == value ? 0 : available_;
    space_ = value - available_;
  }

  // Empties the buffer; the storage (and so the capacity) is kept.
  void Clear() {
    CheckAlive();
    Reset();
  }

  // Exactly `size` elements from the read position, or nothing when fewer are available (or `size`
  // is negative). Nothing is removed.
  std::optional<std::vector<T>> Peek(int32_t size) const {
    CheckAlive();
    if (size < 0 || size > available_) return std::nullopt;
    std::vector<T> out(static_cast<size_t>(size));
    Peek(std::span<T>(out), 0, size);
    return out;
  }
  // As Peek(size), and the elements are removed. Read(0) is an empty array.
  std::optional<std::vector<T>> Read(int32_t size) {
    CheckAlive();
    if (size < 0 || size > available_) return std::nullopt;
    std::vector<T> out(static_cast<size_t>(size));
    Read(std::span<T>(out), 0, size);
    return out;
  }

  // The element `index` places after the read position, without copying a run: for a look at a
  // few elements (a header field). Throws std::out_of_range unless 0 <= index < Available.
  T PeekAt(int32_t index) const {
    CheckAlive();
    if (index < 0 || index >= available_) RangeError(static_cast<size_t>(available_), index, 1);
    const int64_t at = int64_t{rd_nxt_} + index;
    return dataBuf_[static_cast<size_t>(at >= capacity_ ? at - capacity_ : at)];
  }

  // Copy up to buf.size() elements to the front of `buf`; the count copied.
  int32_t Peek(std::span<T> buf) const { return Peek(buf, 0, ClampLen(buf.size())); }
  int32_t Read(std::span<T> buf) { return Read(buf, 0, ClampLen(buf.size())); }

  // Copy up to `size` elements into `buf` from `offset`; the count copied.
  int32_t Peek(std::span<T> buf, int32_t offset, int32_t size) const {
    int32_t rp = 0, wp = 0;
    return PeekData(buf, offset, size, rp, wp);
  }
  int32_t Read(std::span<T> buf, int32_t offset, int32_t size) {
    const int32_t n = ReadData(buf, offset, size, true);
    space_ += n;
    available_ -= n;
    return n;
  }

  // The copy step of every peek and read: copies up to `size` elements into `buf` at `offset` and
  // reports the read position after them and the current write position. Changes nothing.
  int32_t PeekData(std::span<T> buf, int32_t offset, int32_t size, int32_t& readPoint, int32_t& writePoint) const {
    CheckAlive();
    const int32_t n = std::min(std::max(size, 0), available_);
    CheckRange(buf.size(), offset, n);
    const int32_t first = std::min(n, capacity_ - rd_nxt_);
    std::copy_n(dataBuf_.begin() + rd_nxt_, first, buf.begin() + offset);
    if (n > first) std::copy_n(dataBuf_.begin(), n - first, buf.begin() + offset + first);  // wrapped
    readPoint = n == 0 ? rd_nxt_ : Wrap(rd_nxt_ + n);
    writePoint = wr_nxt_;
    return n;
  }

  // PeekData, then, when `RemoveData`, adopt the new read position. Space and Available are left to
  // the caller (the Read forms adjust them).
  int32_t ReadData(std::span<T> buf, int32_t offset, int32_t size, bool RemoveData) {
    int32_t rp = 0, wp = 0;
    const int32_t n = PeekData(buf, offset, size, rp, wp);
    if (RemoveData) {
      rd_nxt_ = rp;
      wr_nxt_ = wp;
    }
    return n;
  }

  // Appends all of `buf`.
  void Write(std::span<const T> buf) { Write(buf, 0, ClampLen(buf.size())); }

  // Appends `size` elements of `buf` from `offset`; a size of 0 or less does nothing. Throws
  // std::overflow_error, writing nothing, when `size` exceeds Space.
  void Write(std::span<const T> buf, int32_t offset, int32_t size) {
    CheckAlive();
    if (size <= 0) return;
    CheckRange(buf.size(), offset, size);
    if (size > space_) {
      throw std::overflow_error("QZArrayBuffer: write of " + std::to_string(size) + " elements exceeds free space " +
                                std::to_string(space_) + " (capacity " + std::to_string(capacity_) + ")");
    }
    const int32_t first = std::min(size, capacity_ - wr_nxt_);
    std::copy_n(buf.begin() + offset, first, dataBuf_.begin() + wr_nxt_);
    if (size > first) std::copy_n(buf.begin() + offset + first, size - first, dataBuf_.begin());  // wrapped
    wr_nxt_ = Wrap(wr_nxt_ + size);
    space_ -= size;
    available_ += size;
  }

  // Clear(), then drop the storage. Any later use throws std::logic_error, except DestroySelf
  // itself, which does nothing the second time.
  void DestroySelf() {
    Reset();
    dataBuf_.clear();
    dataBuf_.shrink_to_fit();
    capacity_ = 0;
    space_ = 0;
    destroyed_ = true;
  }

 private:
  void Reset() {
    rd_nxt_ = 0;
    wr_nxt_ = 0;
    available_ = 0;
    space_ = capacity_;
  }

  int32_t Wrap(int32_t pos) const { return pos >= capacity_ ? pos - capacity_ : pos; }

  static int32_t ClampLen(size_t n) { return n > size_t{INT32_MAX} ? INT32_MAX : static_cast<int32_t>(n); }

  // Every copy passes this test, so it stays small enough to inline; the message is built apart.
  static void CheckRange(size_t len, int32_t offset, int32_t count) {
    if (offset < 0 || int64_t{offset} + count > static_cast<int64_t>(len)) RangeError(len, offset, count);
  }

  [[noreturn, gnu::cold, gnu::noinline]] static void RangeError(size_t len, int32_t offset, int32_t count) {
    throw std::out_of_range("QZArrayBuffer: offset " + std::to_string(offset) + " + count " + std::to_string(count) +
                            " exceeds array length " + std::to_string(len));
  }

  void CheckAlive() const {
    if (destroyed_) throw std::logic_error("QZArrayBuffer used after DestroySelf");
  }

  int32_t space_ = 0;
  int32_t available_ = 0;
  int32_t capacity_ = 0;
  int32_t wr_nxt_ = 0;
  int32_t rd_nxt_ = 0;
  std::vector<T> dataBuf_;
  bool destroyed_ = false;
};

}  // namespace Tools
