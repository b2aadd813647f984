// Sockets::QZIpv6: the address-family choice of the socket layer. Only an iPhone platform could
// switch a connection to IPv6; on Android (this system) an address stays as it is, over IPv4.
#pragma once

#include <string>

#include "net/qz_socket_address.h"

namespace Sockets {

class QZIpv6 {
 public:
  // mHost followed by "&&ipv4" (the port is not used).
  static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
  // newIp = oldIp and IPv4, except on an iPhone platform whose answer says "ipv6".
  static void getIPType(const std::string& oldIp, const std::string& serverPorts, std::string& newIp,
                        AddressFamily& mIPType);
};

}  // namespace Sockets
