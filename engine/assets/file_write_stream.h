// FileWriteStream: a seekable stream over a file opened for writing (created, or truncated when
// it exists), the writable sibling of FileStream. Bytes go through a buffer of its own; Flush
// hands them to the file, Close flushes and closes, and so does the destructor (which cannot
// report a failed write: call Close to see it).
//
// Threads: one thread at a time uses a stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/stream.h"

namespace qz::engine {

class FileWriteStream : public Stream {
 public:
  // Throws FileMissingError when the folder of `path` does not exist, std::runtime_error when the
  // file cannot be created.
  explicit FileWriteStream(const std::string& path);
  ~FileWriteStream() override;
  FileWriteStream(const FileWriteStream&) = delete;
  FileWriteStream& operator=(const FileWriteStream&) = delete;

  // Writes buffer[offset .. offset + count) at the position. Throws std::out_of_range when they
  // do not fit the buffer, std::runtime_error when the file cannot take them.
  void Write(std::span<const std::uint8_t> buffer, int offset, int count);
  void Write(std::span<const std::uint8_t> bytes);
  // Reading is not supported by a write stream: throws std::logic_error.
  int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Position() const override { return pos_; }
  std::int64_t Length() const override;
  void Flush();
  void Close() override;
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return path_; }

 private:
  void CheckOpen() const;
  std::string path_;
  int fd_ = -1;
  std::int64_t pos_ = 0;            // the stream's position, pending bytes included
  std::vector<std::uint8_t> pending_;  // written at pos_ - pending_.size()
};

}  // namespace qz::engine
