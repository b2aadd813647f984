#include "net/net_message_head.h"

#include <stdexcept>
#include <string>

namespace Common {

void NetMessageHead::WriteTo(std::span<uint8_t, kSize> out) const {
  Tools::StoreRecord(*this, std::span<uint8_t>(out));
}

NetMessageHead NetMessageHead::ReadFrom(std::span<const uint8_t> bytes) {
  if (bytes.size() < static_cast<std::size_t>(kSize)) {
    throw std::invalid_argument("a packet header needs 20 bytes, got " + std::to_string(bytes.size()));
  }
  return ReadFrom(bytes.first<kSize>());
}

}  // namespace Common
