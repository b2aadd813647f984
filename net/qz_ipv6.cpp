/*
 * Picks the address and family for a connection. getIPType sets the IPv4 result first, so each
 * early return and a caught exception leave both outputs filled.
 */
#include "net/qz_ipv6.h"

#include <exception>

#include "engine/application.h"
#include "foundation/qz_logger.h"

namespace Sockets {

std::string QZIpv6::GetIPv6(const std::string& mHost, const std::string& mPort) { return mHost + "&&ipv4"; }

void QZIpv6::getIPType(const std::string& oldIp, const std::string& serverPorts, std::string& newIp,
                       AddressFamily& mIPType) {
  newIp = oldIp;
  mIPType = AddressFamily::InterNetwork;
  try {
    if (qz::engine::Application::platform() != "IPhonePlayer") return;
    std::string answer = GetIPv6(oldIp, serverPorts);
    if (answer.empty()) return;
    auto sep = answer.find("&&");
    if (sep == std::string::npos) return;
    // The family is the text between the first and second "&&", or up to the end: "a&&ipv6&&x"
    // gives host "a" and family "ipv6".
    auto end = answer.find("&&", sep + 2);
    if (answer.substr(sep + 2, end == std::string::npos ? std::string::npos : end - sep - 2) == "ipv6") {
      newIp = answer.substr(0, sep);
      mIPType = AddressFamily::InterNetworkV6;
    }
  } catch (const std::exception& e) {
    QZLogger::LogError(std::string("ipv6 error.....") + e.what() + "\n", "QZIpv6");
  }
}

}  // namespace Sockets
