/*
 * Checks both directions of the address conversion on literal text, without opening a socket.
 */
#include "net/qz_socket_address.h"

#include <gtest/gtest.h>

namespace Sockets {
namespace {

TEST(ParseDottedIPv4Test, AcceptsExactlyFourDecimalPartsUpTo255) {
  struct Case {
    const char* text;
    std::optional<std::array<uint8_t, 4>> want;
  } cases[] = {
      {"10.0.0.5", std::array<uint8_t, 4>{10, 0, 0, 5}},
      {"255.255.255.255", std::array<uint8_t, 4>{255, 255, 255, 255}},
      // Leading zeros are decimal, never octal.
      {"010.000.001.099", std::array<uint8_t, 4>{10, 0, 1, 99}},
      {"0.0.0.0", std::array<uint8_t, 4>{0, 0, 0, 0}},
      {"256.1.1.1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..2.3", std::nullopt},
      {"0001.2.3.4", std::nullopt},
      {" 1.2.3.4", std::nullopt},
      {"1.2.3.4\n", std::nullopt},
      {"1.2.3.-4", std::nullopt},
      {"127.1", std::nullopt},
      {"localhost", std::nullopt},
      {"", std::nullopt},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so the quoted text shows which rows failed,
  // even the empty one.
  for (const auto& c : cases) EXPECT_EQ(ParseDottedIPv4(c.text), c.want) << '"' << c.text << '"';
}

TEST(IPEndPointTest, ParsesIPv4AndIPv6TextAndRejectsTheRest) {
  // Read as octal, "010" would give 8, so the 10 expected below shows that the part is read as
  // decimal.
  auto v4 = IPEndPoint::Parse("010.0.0.1", 80);
  EXPECT_EQ(v4.family, AddressFamily::InterNetwork);
  EXPECT_EQ(v4.AddressText(), "10.0.0.1");
  EXPECT_EQ(v4.port, 80);

  auto v6 = IPEndPoint::Parse("::1", 9);
  EXPECT_EQ(v6.family, AddressFamily::InterNetworkV6);
  EXPECT_EQ(v6.AddressText(), "::1");

  for (const char* bad : {"1.2.3", "host.example", "", "1.2.3.4:80"}) {
    EXPECT_THROW(IPEndPoint::Parse(bad, 80), std::invalid_argument) << bad;
  }
  // The address is valid here, so only the port can cause the throw.
  EXPECT_THROW(IPEndPoint::Parse("1.2.3.4", 65536), std::out_of_range);
  EXPECT_THROW(IPEndPoint::Parse("1.2.3.4", -1), std::out_of_range);
}

}  // namespace
}  // namespace Sockets
