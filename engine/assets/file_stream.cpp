/*
 * Reads a file with pread at a position the stream keeps itself, so the descriptor's own offset
 * plays no part. Read and Seek are what move pos_, and both need an open stream, as does Length.
 * Close may be called repeatedly, and the destructor relies on that.
 */
#include "engine/assets/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qz::engine {

FileStream::FileStream(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    // Saved at once, because building the message could change errno.
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) throw FileMissingError("Could not find file \"" + path + "\"");
    throw std::runtime_error("cannot open " + path + ": " + std::strerror(err));
  }
  struct stat st {};
  // Opening a directory read-only succeeds, so it has to be refused here.
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd_);
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    fd_ = -1;
    throw std::runtime_error("cannot open " + path + ": not a file");
  }
}

FileStream::~FileStream() { Close(); }

void FileStream::CheckOpen() const {
  if (fd_ < 0) throw std::logic_error("stream of " + path_ + " is closed");
}

int FileStream::Read(std::span<std::uint8_t> buffer, int offset, int count) {
  CheckOpen();
  CheckRange(buffer.size(), offset, count);
  int done = 0;
  // pread may return less than asked, so the loop runs until count is reached or the file ends.
  // With 2 bytes left, a request for 4 returns 2.
  while (done < count) {
    const ssize_t r = ::pread(fd_, buffer.data() + offset + done, static_cast<std::size_t>(count - done), pos_ + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot read " + path_ + ": " + std::strerror(errno));
    }
    if (r == 0) break;
    done += static_cast<int>(r);
  }
  // Moved only after the loop, so a read that throws leaves the position as it was.
  pos_ += done;
  return done;
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  CheckOpen();
  pos_ = Resolve(offset, origin, pos_, Length());
  return pos_;
}

std::int64_t FileStream::Length() const {
  CheckOpen();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw std::runtime_error("cannot stat " + path_ + ": " + std::strerror(errno));
  return static_cast<std::int64_t>(st.st_size);
}

void FileStream::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace qz::engine
