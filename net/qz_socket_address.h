// Addresses as the socket layer takes them: the address family, an endpoint (address and port) and
// the dotted IPv4 text that a connection uses without name resolution.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Sockets {

enum class AddressFamily : int32_t { InterNetwork = 2, InterNetworkV6 = 23 };

// "InterNetwork" / "InterNetworkV6".
std::string ToString(AddressFamily family);

// Four parts separated by ".", each one to three ASCII digits read as a decimal number 0 to 255
// (leading zeros allowed and never octal), nothing before or after. Any other text is not dotted
// IPv4 text and goes through name resolution.
std::optional<std::array<uint8_t, 4>> ParseDottedIPv4(std::string_view text);

struct IPEndPoint {
  AddressFamily family = AddressFamily::InterNetwork;
  std::array<uint8_t, 16> address{};  // the first 4 bytes for IPv4, network order
  uint16_t port = 0;

  // Dotted IPv4 text, or IPv6 text as inet_pton reads it; anything else throws
  // std::invalid_argument. A port outside 0..65535 throws std::out_of_range.
  static IPEndPoint Parse(std::string_view address, int port);
  // "a.b.c.d" or the IPv6 text form.
  std::string AddressText() const;
};

}  // namespace Sockets
