// Writer of the scrambled script/schema format that the script host reads: the magic
// 0x14 0x12 0x08 0x07, one byte of any value, the file's 10-byte key, then the payload with every
// byte but the last 15 XOR-ed with the effective key (the stored key reversed when its first and
// last bytes are both odd). A tool and test helper only; the framework itself never writes it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qz::tools {

using ScrambleKey = std::array<std::uint8_t, 10>;

std::vector<std::uint8_t> Scramble(std::span<const std::uint8_t> payload, const ScrambleKey& key,
                                   std::uint8_t spare = 0);

}  // namespace qz::tools
