// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
//
// Decode is strict: after dropping white space (space, tab, CR, LF) the text must be a whole
// number of 4-character groups of the alphabet, with "=" only as one or two final characters of
// the last group; anything else throws std::invalid_argument. Unused low bits of the last group
// are ignored, as the common decoders do.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  static std::vector<uint8_t> Decode(std::string_view text);
  // Nothing when the text is not valid Base64.
  static std::optional<std::vector<uint8_t>> TryDecode(std::string_view text);
};

}  // namespace Tools
