// Stream: the engine's seekable byte stream, through which bundles are read (from a file, from
// memory, or from a stream of the caller's own such as an unscrambling one).
//
// Threads: one thread at a time uses a stream.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace qz::engine {

enum class SeekOrigin { Begin, Current, End };

class Stream {
 public:
  virtual ~Stream() = default;

  // Reads up to `count` bytes into buffer[offset ...]; the number read (0 at the end). Throws
  // std::out_of_range when offset/count do not fit the buffer.
  virtual int Read(std::span<std::uint8_t> buffer, int offset, int count) = 0;
  // The new position. Throws std::invalid_argument for a position before the start.
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
  virtual std::int64_t Position() const = 0;
  virtual std::int64_t Length() const = 0;
  virtual void Close() {}

  void SetPosition(std::int64_t p) { Seek(p, SeekOrigin::Begin); }

 protected:
  static void CheckRange(std::size_t size, int offset, int count) {
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > size) {
      throw std::out_of_range("stream: offset and count do not fit the buffer");
    }
  }
  // Resolves a seek against the current position and length.
  static std::int64_t Resolve(std::int64_t offset, SeekOrigin origin, std::int64_t position, std::int64_t length) {
    const std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position : length;
    const std::int64_t p = base + offset;
    if (p < 0) throw std::invalid_argument("stream: seek before the start");
    return p;
  }
};

// A stream over bytes it owns.
class MemoryStream final : public Stream {
 public:
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Position() const override { return pos_; }
  std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t pos_ = 0;
};

}  // namespace qz::engine
