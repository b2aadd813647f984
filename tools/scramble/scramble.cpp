/*
 * Builds the scrambled file in one buffer: a 15-byte plain head, then the payload, XOR-ed in place
 * except for its tail.
 */
#include "tools/scramble/scramble.h"

#include <algorithm>

namespace qz::tools {

std::vector<std::uint8_t> Scramble(std::span<const std::uint8_t> payload, const ScrambleKey& key, std::uint8_t spare) {
  std::vector<std::uint8_t> out;
  out.reserve(5 + key.size() + payload.size());
  for (std::uint8_t b : {std::uint8_t{0x14}, std::uint8_t{0x12}, std::uint8_t{0x08}, std::uint8_t{0x07}, spare}) {
    out.push_back(b);
  }
  out.insert(out.end(), key.begin(), key.end());
  out.insert(out.end(), payload.begin(), payload.end());
  ScrambleKey effective = key;
  if ((key[0] & 1) != 0 && (key[9] & 1) != 0) std::reverse(effective.begin(), effective.end());
  // A payload of 16 bytes gives size 31 and end 16, so one byte is XOR-ed; 15 or fewer stay plain.
  const std::size_t end = out.size() >= 30 ? out.size() - 15 : 15;
  for (std::size_t p = 15; p < end; ++p) out[p] ^= effective[(p - 15) % effective.size()];
  return out;
}

}  // namespace qz::tools
