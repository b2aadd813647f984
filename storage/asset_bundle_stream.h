// AssetBundleStream: a read-only file stream that unscrambles a bundle file while it is read.
//
// A scrambled file is the plain file with the byte at file position p XOR-ed with the low 8 bits
// of the key's UTF-16 code unit number p mod (key length in code units). Read unscrambles in the
// caller's buffer by the file position, so reads after any seek, of any size, in any order give
// the plain bytes. Seeking, position, length and closing are the file stream's own.
//
// Threads: one thread at a time, like any stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/file_stream.h"

class AssetBundleStream : public qz::engine::FileStream {
 public:
  // Opens the existing file for reading (other readers may share it). Throws
  // Tools::FileNotFoundException for a missing file and std::invalid_argument for an absent or
  // empty key.
  AssetBundleStream(const std::string& path, const std::optional<std::string>& encryptKey);

  // Reads up to `count` bytes (cut to what remains of the file) into array[offset ...] and
  // unscrambles them; the number read.
  int Read(std::span<std::uint8_t> array, int offset, int count) override;

  const std::string& key() const { return m_nKey; }
  int keyLength() const { return m_nKeyLen; }

 private:
  std::string m_nKey;
  int m_nKeyLen = 0;
  // The key's low bytes repeated over period_ (a multiple of the key length, at least one 64-byte
  // lane) plus one lane, so every lane is one contiguous XOR.
  std::size_t period_ = 0;
  std::vector<std::uint8_t> key_run_;
};
