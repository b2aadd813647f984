#include "net/net_message_head.h"

#include <stdexcept>
#include <string>

namespace Common {

void NetMessageHead::WriteTo(std::span<uint8_t, kSize> out) const {
  Tools::StoreRecord(*this, std::span<uint8_t>(out));
}

// The header of every received packet is read here, so the fixed layout is read directly rather
// than through the record description.
NetMessageHead NetMessageHead::ReadFrom(std::span<const uint8_t, kSize> bytes) {
  auto field = [&](std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  return {field(0), field(4), field(8), field(12), field(16)};
}

NetMessageHead NetMessageHead::ReadFrom(std::span<const uint8_t> bytes) {
  if (bytes.size() < static_cast<std::size_t>(kSize)) {
    throw std::invalid_argument("a packet header needs 20 bytes, got " + std::to_string(bytes.size()));
  }
  return ReadFrom(bytes.first<kSize>());
}

}  // namespace Common
