// A shared, fixed-length array of bytes, as the packet layer hands them around.
//
// Copies of a ByteArray are the same array: a write through one copy is seen through every other
// copy, which is how a packet can give out "the array itself, not a copy". A default-constructed
// ByteArray is a missing array; an array of length 0 is present and empty. The length never
// changes after creation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Common {

class ByteArray {
 public:
  ByteArray() = default;

  // A new array of `size` bytes; their values are unspecified until written.
  static ByteArray Allocate(std::size_t size);
  // A new array holding a copy of `bytes`.
  static ByteArray CopyOf(std::span<const uint8_t> bytes);
  static ByteArray CopyOf(std::string_view bytes);

  // An array of `size` bytes at `bytes` whose lifetime is that of `owner` (the bytes live inside
  // the owner's allocation).
  static ByteArray Alias(std::shared_ptr<const void> owner, uint8_t* bytes, std::size_t size) {
    return ByteArray(std::shared_ptr<uint8_t[]>(std::move(owner), bytes), size);
  }

  explicit operator bool() const noexcept { return static_cast<bool>(storage_); }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  uint8_t* data() const noexcept { return storage_.get(); }
  uint8_t& operator[](std::size_t i) const noexcept { return storage_.get()[i]; }
  std::span<uint8_t> span() const noexcept { return {storage_.get(), size_}; }
  std::string_view view() const noexcept {
    return {reinterpret_cast<const char*>(storage_.get()), size_};
  }
  std::vector<uint8_t> ToVector() const { return {data(), data() + size_}; }

  // True when both name the same array (not merely equal contents); two missing arrays are the same.
  bool SameArray(const ByteArray& other) const noexcept { return storage_ == other.storage_; }

 private:
  ByteArray(std::shared_ptr<uint8_t[]> storage, std::size_t size) : storage_(std::move(storage)), size_(size) {}

  std::shared_ptr<uint8_t[]> storage_;
  std::size_t size_ = 0;
};

// Content equality, for tests and callers that compare bytes.
inline bool SameBytes(const ByteArray& a, std::span<const uint8_t> b) {
  return static_cast<bool>(a) && a.size() == b.size() &&
         std::equal(b.begin(), b.end(), a.data());
}

}  // namespace Common
