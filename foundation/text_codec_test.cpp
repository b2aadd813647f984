/*
 * Checks TextCodec against literal byte sequences in both directions, with the stress on input
 * that cannot be converted: how many bytes one replacement stands for and where conversion
 * resumes. The last test runs the shared codec on several threads at once.
 */
#include "foundation/text_codec.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/bytes_test_support.h"

namespace Tools {
namespace {

using test::B;

struct EncodeCase {
  const char* text;
  std::vector<uint8_t> gb;
};

// A character that is well formed but not representable gives one question mark for its whole
// sequence, while malformed input is passed over byte by byte: the four-byte emoji gives one, the
// two bytes of a cut-off sequence give two.
TEST(TextCodec, Gb2312EncodesWithQuestionMarkForWhatItCannotRepresent) {
  const EncodeCase cases[] = {
      {"", {}},
      {"ab", B({0x61, 0x62})},
      {"\xE4\xB8\xAD\xE6\x96\x87", B({0xD6, 0xD0, 0xCE, 0xC4})},  // 中文
      {"a\xF0\x9F\x98\x80" "b", B({0x61, 0x3F, 0x62})},            // emoji: not in the code page
      {"x\xFFy", B({0x78, 0x3F, 0x79})},                           // malformed UTF-8 byte
      {"\xE4\xB8", B({0x3F, 0x3F})},                               // truncated sequence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextCodec::Gb2312().Encode(c.text), c.gb);
  }
}

struct DecodeCase {
  std::vector<uint8_t> gb;
  // A std::string rather than a C string, because one expected text contains a NUL byte.
  std::string text;
};

TEST(TextCodec, Gb2312DecodesWithQuestionMarkForWhatDoesNotDecode) {
  const DecodeCase cases[] = {
      {B({0xD6, 0xD0, 0xCE, 0xC4}), "\xE4\xB8\xAD\xE6\x96\x87"},
      {B({0x61, 0x00, 0x62}), std::string("a\0b", 3)},
      {B({0x61, 0xD6}), "a?"},         // lead byte without its trail
      {B({0xFF, 0x61}), "?a"},         // not a lead byte
      {B({0xD6, 0x20, 0x61}), "? a"},  // bad trail byte: the trail decodes on its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextCodec::Gb2312().Decode(c.gb), c.text);
  }
}

TEST(TextCodec, DecodeWithAReplacementTextOfTheCallers) {
  const std::string fffd = "\xEF\xBF\xBD";
  // The final 0xD6 is a lead byte with nothing after it, so it is replaced just as the invalid
  // 0xFF is.
  EXPECT_EQ(TextCodec::Gb2312().Decode(B({0xFF, 0x61, 0xD6}), fffd), fffd + "a" + fffd);
  EXPECT_EQ(TextCodec::Gb2312().Decode(B({0xD6, 0xD0}), fffd), "\xE4\xB8\xAD");
  // An empty replacement drops the undecodable byte.
  EXPECT_EQ(TextCodec::Gb2312().Decode(B({0xFF}), ""), "");
}

TEST(TextCodec, CodePagesByNumber) {
  EXPECT_EQ(TextCodec::ForCodePage(65001).Decode(B({0xE4, 0xB8, 0xAD})), "\xE4\xB8\xAD");
  EXPECT_EQ(TextCodec::ForCodePage(1200).Decode(B({0x2D, 0x4E, 0x61, 0x00})), "\xE4\xB8\xAD" "a");
  // U+1F600 lies beyond 16 bits and becomes the surrogate pair D83D DE00, each half with its low
  // byte first.
  EXPECT_EQ(TextCodec::ForCodePage(1200).Encode("\xF0\x9F\x98\x80"), B({0x3D, 0xD8, 0x00, 0xDE}));
  // The two UTF-8 bytes of the accented letter are one character, hence one 0x3F.
  EXPECT_EQ(TextCodec::ForCodePage(20127).Encode("a\xC3\xA9"), B({0x61, 0x3F}));
  EXPECT_THROW(TextCodec::ForCodePage(123456), std::runtime_error);
}

TEST(TextCodec, LongMixedTextRoundTripsOnSeveralThreads) {
  std::string text;
  // Every third piece is ASCII, so one- and two-byte codes alternate throughout a long buffer.
  for (int i = 0; i < 5000; ++i) text += i % 3 ? "\xE4\xB8\xAD\xE6\x96\x87" : "ascii ";
  // Declared after the text, so these threads are joined before the text they refer to is
  // destroyed.
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&text] {
      for (int i = 0; i < 20; ++i) {
        const auto& codec = TextCodec::Gb2312();
        EXPECT_EQ(codec.Decode(codec.Encode(text)), text);
      }
    });
  }
}

}  // namespace
}  // namespace Tools
