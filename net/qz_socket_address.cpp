/*
 * Converts address text and a port into a fixed-size endpoint, and an endpoint back into text.
 * Strict dotted IPv4 is tried first and only text with a colon goes on to inet_pton, so host names
 * and short forms such as "127.1" end in an exception.
 */
#include "net/qz_socket_address.h"

#include <arpa/inet.h>

#include <cstring>
#include <stdexcept>

namespace Sockets {

std::string ToString(AddressFamily family) {
  return family == AddressFamily::InterNetworkV6 ? "InterNetworkV6" : "InterNetwork";
}

std::optional<std::array<uint8_t, 4>> ParseDottedIPv4(std::string_view text) {
  std::array<uint8_t, 4> out{};
  std::size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
    }
    int value = 0;
    int digits = 0;
    // Stopping after three digits keeps value at 999 or less. In "0001.2.3.4" the fourth digit is
    // then found where a dot must be, so the text is rejected.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 3) {
      value = value * 10 + (text[pos] - '0');
      ++digits;
      ++pos;
    }
    if (digits == 0 || value > 255) return std::nullopt;
    out[static_cast<std::size_t>(part)] = static_cast<uint8_t>(value);
  }
  if (pos != text.size()) return std::nullopt;
  return out;
}

IPEndPoint IPEndPoint::Parse(std::string_view address, int port) {
  // Checked before the cast, which would turn 65536 into port 0.
  if (port < 0 || port > 65535) throw std::out_of_range("port out of range: " + std::to_string(port));
  IPEndPoint ep;
  ep.port = static_cast<uint16_t>(port);
  if (auto v4 = ParseDottedIPv4(address)) {
    std::memcpy(ep.address.data(), v4->data(), 4);
    return ep;
  }
  std::string text(address);
  in6_addr a6{};
  if (text.find(':') != std::string::npos && ::inet_pton(AF_INET6, text.c_str(), &a6) == 1) {
    ep.family = AddressFamily::InterNetworkV6;
    std::memcpy(ep.address.data(), &a6, 16);
    return ep;
  }
  throw std::invalid_argument("An invalid IP address was specified: " + text);
}

std::string IPEndPoint::AddressText() const {
  char buf[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(family == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET, address.data(), buf, sizeof buf);
  return buf;
}

}  // namespace Sockets
