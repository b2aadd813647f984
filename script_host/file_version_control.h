// FileVersionControl: an in-memory pack of named byte blobs (script files) and its file format:
// a 32-bit little-endian count, then per entry the name's byte length, the UTF-8 name (at most
// 256 bytes), the content's length and the content, all lengths 32-bit signed little-endian.
//
// Reading adds to what the pack holds (same names are replaced). Every length read is checked
// against what the input still holds before anything is allocated, so a hostile length costs
// nothing; a malformed pack raises PackFormatError and keeps the entries read before it.
// Writing goes to a temporary file beside the target, renamed over it when complete, so a failed
// write leaves the old pack as it was.
//
// Threads: one thread at a time uses a pack.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qz::engine {
class Stream;
}

class PackFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileVersionControl {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr std::size_t kMaxNameBytes = 256;

  // Throws std::invalid_argument for a name over kMaxNameBytes UTF-8 bytes: such a pack could not
  // be read back.
  void AddFile(const std::string& name, Bytes content);
  // The stored content, null when absent.
  const Bytes* GetFileBytes(const std::string& name) const;
  void RemoveFile(const std::string& name);
  void Clean() { _Dic.clear(); }

  // True when written; failures throw and keep any old file at `path`.
  bool WriteToFile(const std::string& path) const;
  // False when there is no file at `path`; else reads it (throws for a malformed pack) and true.
  bool ReadFromFile(const std::string& path);
  // False when the application has no built-in text asset at `path`.
  bool ReadFromNativeBin(const std::string& path);
  // Reads from the stream's position; leaves it after the last entry. True.
  bool ReadFromStream(qz::engine::Stream& stream);
  bool ReadFromBytes(std::span<const std::uint8_t> bytes);

  const std::map<std::string, Bytes>& entries() const { return _Dic; }

 private:
  static bool IntToBytes(std::int32_t value, std::span<std::uint8_t> buffer);
  static bool BytesToInt(std::span<const std::uint8_t> buffer, std::int32_t& value);

  std::map<std::string, Bytes> _Dic;
};
