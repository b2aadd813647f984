/*
 * Reads and seeks over bytes held in memory, both moving the same position, which may be set past
 * the end.
 */
#include "engine/assets/stream.h"

#include <algorithm>
#include <cstring>

namespace qz::engine {

int MemoryStream::Read(std::span<std::uint8_t> buffer, int offset, int count) {
  CheckRange(buffer.size(), offset, count);
  // Past the end the difference is negative, and max turns it into a read of 0 bytes that leaves
  // the position unchanged.
  const std::int64_t left = std::max<std::int64_t>(0, Length() - pos_);
  const int n = static_cast<int>(std::min<std::int64_t>(count, left));
  if (n > 0) std::memcpy(buffer.data() + offset, bytes_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
  pos_ = Resolve(offset, origin, pos_, Length());
  return pos_;
}

}  // namespace qz::engine
