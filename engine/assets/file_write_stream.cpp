/*
 * Gathers small writes in pending_ and puts them into the file with pwrite at offsets worked out
 * from pos_. The rule behind it all is that pending_ holds the bytes that end at pos_, so anything
 * that moves pos_ elsewhere must flush first. Writes of kBufferSize or more skip the buffer. Close
 * is the last flush and the place where its failure is reported.
 */
#include "engine/assets/file_write_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/assets/file_stream.h"

namespace qz::engine {

namespace {
// Both the most that pending_ holds and the size from which a write goes straight to the file.
constexpr std::size_t kBufferSize = 1 << 16;
}

FileWriteStream::FileWriteStream(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int err = errno;
    // O_CREAT makes a missing file, so these errors point to a missing folder in the path.
    if (err == ENOENT || err == ENOTDIR) {
      throw FileMissingError("Could not find a part of the path \"" + path + "\"");
    }
    throw std::runtime_error("cannot create " + path + ": " + std::strerror(err));
  }
  pending_.reserve(kBufferSize);
}

FileWriteStream::~FileWriteStream() {
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor cannot report; Close is where a failed write shows.
  }
}

void FileWriteStream::CheckOpen() const {
  if (fd_ < 0) throw std::logic_error("stream of " + path_ + " is closed");
}

void FileWriteStream::Write(std::span<const std::uint8_t> buffer, int offset, int count) {
  CheckRange(buffer.size(), offset, count);
  Write(buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

void FileWriteStream::Write(std::span<const std::uint8_t> bytes) {
  CheckOpen();
  // With 65000 bytes pending, 1000 more exceed 65536 and force a flush. A write of kBufferSize or
  // more always flushes a non-empty buffer here, so older bytes reach the file before the direct
  // write below.
  if (pending_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, pos_ + static_cast<std::int64_t>(done));
      if (w < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
      }
      done += static_cast<std::size_t>(w);
    }
  } else {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  }
  // Until here pos_ marks the start of this write, which the offsets in the loop above count from.
  pos_ += static_cast<std::int64_t>(bytes.size());
}

int FileWriteStream::Read(std::span<std::uint8_t>, int, int) {
  throw std::logic_error("stream of " + path_ + " does not support reading");
}

std::int64_t FileWriteStream::Seek(std::int64_t offset, SeekOrigin origin) {
  CheckOpen();
  // Must come before pos_ changes, or the pending bytes would land at the new position.
  Flush();
  pos_ = Resolve(offset, origin, pos_, Length());
  return pos_;
}

std::int64_t FileWriteStream::Length() const {
  CheckOpen();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw std::runtime_error("cannot stat " + path_ + ": " + std::strerror(errno));
  // fstat does not see pending bytes, but they end at pos_: 5 bytes buffered in a new file give
  // max(0, 5) = 5. After a seek back the file's size is the larger.
  return std::max(static_cast<std::int64_t>(st.st_size), pos_);
}

void FileWriteStream::Flush() {
  CheckOpen();
  // With pos_ at 100 and 30 bytes pending, they belong at 70.
  const std::int64_t start = pos_ - static_cast<std::int64_t>(pending_.size());
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t w = ::pwrite(fd_, pending_.data() + done, pending_.size() - done, start + static_cast<std::int64_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      // Drops what was written, so the rest still ends at pos_ and a later Flush goes on at the
      // right offset. If 10 of 30 bytes ending at 100 got out, 20 remain and start at 80.
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
      throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(err));
    }
    done += static_cast<std::size_t>(w);
  }
  pending_.clear();
}

void FileWriteStream::Close() {
  if (fd_ < 0) return;
  std::string error;
  // A failed flush is held back until the descriptor is closed and the state reset. The bytes it
  // could not write are dropped, and a second Close does nothing.
  try {
    Flush();
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  ::close(fd_);
  fd_ = -1;
  pending_.clear();
  if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace qz::engine
