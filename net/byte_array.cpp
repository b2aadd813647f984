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

std::pair<ByteArray, ByteArray> ByteArray::AllocatePair(std::size_t first, std::size_t second) {
  auto block = std::make_shared_for_overwrite<uint8_t[]>(std::max<std::size_t>(first + second, 1));
  // The second array shares the block's lifetime but starts after the first, so both stay alive
  // while either handle does and their bytes never overlap.
  std::shared_ptr<uint8_t[]> tail(block, block.get() + first);
  return {ByteArray(std::move(block), first), ByteArray(std::move(tail), second)};
}

}  // namespace Common
