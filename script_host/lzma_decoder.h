// LzmaDecoder: decodes the stand-alone LZMA layout (5 property bytes, the decompressed size as a
// signed 64-bit little-endian value or -1 when the stream ends with an end marker, then the
// stream) with liblzma, streaming from a source into a sink a block at a time, so the
// decompressed data is never held in memory.
//
// The decoder refuses to use more memory than its limit: a hostile dictionary size fails at the
// header, before anything is allocated, and a hostile declared size only makes the decode run out
// of input.
//
// Threads: an instance is used by one thread at a time; instances are independent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <stdexcept>

namespace LuaUsage {

// Bad properties, a corrupt or truncated stream, the memory limit, or a failed read or write.
class LzmaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LzmaDecoder {
 public:
  // Fills `buffer` with up to buffer.size() bytes; 0 at the end of the input. May throw.
  using Source = std::function<std::size_t(std::span<std::uint8_t> buffer)>;
  // Takes all of `bytes`; throws when it cannot.
  using Sink = std::function<void(std::span<const std::uint8_t> bytes)>;

  static constexpr std::size_t kHeaderSize = 13;
  // Setting: enough for every dictionary a mobile client ships (64 MiB needs about 70 MiB).
  static constexpr std::uint64_t kDefaultMemoryLimit = 256ull << 20;

  explicit LzmaDecoder(std::uint64_t memoryLimit = kDefaultMemoryLimit) : memoryLimit_(memoryLimit) {}

  // Reads the header and the stream from `in` and writes the decompressed bytes to `out`. Throws
  // LzmaError; what was written before the error stays written. `headerAccepted` runs once the 13
  // header bytes passed (valid properties, a dictionary within the limit), before any output: a
  // bad header fails before the caller has made an output file.
  void Decode(const Source& in, const Sink& out, const std::function<void()>& headerAccepted = {}) const;

  // Sources and sinks over an open file or bytes in memory (which must outlive the source). The
  // file sink reads `out` when it writes, so it may be opened in `headerAccepted`.
  static Source FromFile(std::FILE* in);
  static Source FromMemory(std::span<const std::uint8_t> in);
  static Sink ToFile(std::FILE* const& out);

  // Conveniences over Decode.
  void DecodeFile(std::FILE* in, std::FILE* out) const;
  void DecodeMemory(std::span<const std::uint8_t> in, std::FILE* out) const;

  std::uint64_t memoryLimit() const { return memoryLimit_; }

 private:
  std::uint64_t memoryLimit_;
};

}  // namespace LuaUsage
