#include "net/byte_array.h"

#include <algorithm>
#include <cstring>

namespace Common {

ByteArray ByteArray::Allocate(std::size_t size) {
  // One allocation holds the count and the bytes; at least one byte so that an empty array is
  // still a present array with storage of its own.
  return ByteArray(std::make_shared_for_overwrite<uint8_t[]>(std::max<std::size_t>(size, 1)), size);
}

ByteArray ByteArray::CopyOf(std::span<const uint8_t> bytes) {
  ByteArray a = Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(a.data(), bytes.data(), bytes.size());
  return a;
}

ByteArray ByteArray::CopyOf(std::string_view bytes) {
  return CopyOf(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace Common
