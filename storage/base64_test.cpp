#include "storage/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace Tools {
namespace {

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(Base64Test, EncodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), coded);
    EXPECT_EQ(Text(Base64::Decode(coded)), plain);
  }
  EXPECT_EQ(Base64::Encode(std::vector<uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(Base64Test, DecodeSkipsWhiteSpace) {
  EXPECT_EQ(Text(Base64::Decode(" Zm9v\r\nYmFy\t")), "foobar");
  EXPECT_EQ(Text(Base64::Decode("Zg= =")), "f");
  EXPECT_EQ(Text(Base64::Decode("  ")), "");
}

TEST(Base64Test, DecodeRejectsWhatIsNotBase64) {
  const char* bad[] = {
      "Zg",        // missing padding
      "Zg=",       // short padding
      "Z===",      // padding too early
      "====",      // padding only
      "Zg==Zg==",  // data after padding
      "Zm9v!",     // character outside the alphabet
      "Zm-_",      // URL-safe alphabet is not this one
      "Zm9vY",     // not a whole group
      "Zg=a",      // data inside padding
      "not base64!",
  };
  for (const char* text : bad) {
    EXPECT_FALSE(Base64::TryDecode(text).has_value()) << text;
    EXPECT_THROW(Base64::Decode(text), std::invalid_argument) << text;
  }
}

TEST(Base64Test, UnusedLowBitsOfTheLastGroupAreIgnored) {
  EXPECT_EQ(Text(Base64::Decode("Zh==")), "f");
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  for (size_t n = 0; n < 6; ++n) {
    std::vector<uint8_t> part(all.begin(), all.end() - static_cast<long>(n));
    EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part);
  }
}

}  // namespace
}  // namespace Tools
