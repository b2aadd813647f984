// FileStream: a read-only seekable stream over a file, opened so that other readers may share it.
// The file is closed by Close or the destructor.
#pragma once

#include <string>

#include "engine/assets/stream.h"

namespace qz::engine {

class FileStream : public Stream {
 public:
  // Throws FileMissingError when there is no file at `path`, std::runtime_error when it cannot be
  // opened.
  explicit FileStream(const std::string& path);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Position() const override { return pos_; }
  std::int64_t Length() const override;
  void Close() override;
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return path_; }

 private:
  void CheckOpen() const;
  std::string path_;
  int fd_ = -1;
  std::int64_t pos_ = 0;
};

// No file where one was expected.
class FileMissingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qz::engine
