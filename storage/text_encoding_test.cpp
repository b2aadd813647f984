#include "storage/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/bytes_test_support.h"

namespace Tools {
namespace {

using test::B;

TEST(TextEncodingTest, FoundByNameAndByCodePage) {
  const std::pair<const char*, int> cases[] = {
      {"utf-8", 65001}, {"UTF-8", 65001},     {"unicode", 1200}, {"utf-16", 1200},  {"utf-16BE", 1201},
      {"utf-32", 12000}, {"us-ascii", 20127}, {"GB2312", 936},   {"gbk", 936},      {"iso-8859-1", 28591},
  };
  for (const auto& [name, page] : cases) {
    EXPECT_EQ(TextEncoding::GetEncoding(name)->CodePage(), page) << name;
    EXPECT_EQ(TextEncoding::GetEncoding(page)->CodePage(), page);
  }
  EXPECT_THROW(TextEncoding::GetEncoding("klingon"), std::invalid_argument);
  EXPECT_THROW(TextEncoding::GetEncoding(12345), std::invalid_argument);
}

TEST(TextEncodingTest, EncodesAndDecodes) {
  struct Case {
    int page;
    const char* text;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {65001, "a中", B({0x61, 0xE4, 0xB8, 0xAD})},
      {1200, "ab", B({0x61, 0, 0x62, 0})},
      {1200, "\xF0\x9F\x98\x80", B({0x3D, 0xD8, 0x00, 0xDE})},  // surrogate pair
      {1201, "a中", B({0, 0x61, 0x4E, 0x2D})},
      {12000, "a", B({0x61, 0, 0, 0})},
      {936, "a中文", B({0x61, 0xD6, 0xD0, 0xCE, 0xC4})},
      {28591, "é", B({0xE9})},
  };
  for (const auto& c : cases) {
    auto enc = TextEncoding::GetEncoding(c.page);
    EXPECT_EQ(enc->GetBytes(c.text), c.bytes) << c.page << " " << c.text;
    EXPECT_EQ(enc->GetString(c.bytes), c.text) << c.page;
  }
}

TEST(TextEncodingTest, UnencodableBecomesQuestionMark) {
  EXPECT_EQ(TextEncoding::ASCII()->GetBytes("a中b"), B({'a', '?', 'b'}));
  EXPECT_EQ(TextEncoding::GetEncoding(936)->GetBytes("a\xF0\x9F\x98\x80z"), B({'a', '?', 'z'}));
  EXPECT_EQ(TextEncoding::GetEncoding(936)->GetBytes("a\xE4\xB8z"), B({'a', '?', 'z'}));  // broken: one "?"
  EXPECT_EQ(TextEncoding::GetEncoding(28591)->GetBytes("中"), B({'?'}));
  // a broken UTF-8 input sequence counts as one replacement character
  EXPECT_EQ(TextEncoding::ASCII()->GetBytes("a\xFFz"), B({'a', '?', 'z'}));
}

TEST(TextEncodingTest, UndecodableBecomesReplacementCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(TextEncoding::UTF8()->GetString(B({'a', 0xFF, 'b'})), "a" + fffd + "b");
  EXPECT_EQ(TextEncoding::UTF8()->GetString(B({0xE4, 0xB8})), fffd);  // truncated
  EXPECT_EQ(TextEncoding::UTF8()->GetString(B({0xED, 0xA0, 0x80})), fffd + fffd + fffd);  // surrogate
  EXPECT_EQ(TextEncoding::Unicode()->GetString(B({0x00, 0xD8, 'a', 0})), fffd + "a");  // lone surrogate
  EXPECT_EQ(TextEncoding::Unicode()->GetString(B({'a', 0, 'b'})), "a" + fffd);         // odd byte
  EXPECT_EQ(TextEncoding::GetEncoding(936)->GetString(B({'a', 0xD6})), "a" + fffd);
  EXPECT_EQ(TextEncoding::GetEncoding("gbk")->GetString(B({0xFF, 'a', 0xD6, ' ', 'b'})), fffd + "a" + fffd + " b");
  // the ASCII reader gives "?" for bytes above 0x7F
  EXPECT_EQ(TextEncoding::ASCII()->GetString(B({'a', 0xC8})), "a?");
}

TEST(TextEncodingTest, DetectsByteOrderMarks) {
  auto utf8 = TextEncoding::UTF8();
  EXPECT_EQ(TextEncoding::DecodeDetectingBom(B({0xEF, 0xBB, 0xBF, 'a'}), *utf8), "a");
  EXPECT_EQ(TextEncoding::DecodeDetectingBom(B({0xFF, 0xFE, 'a', 0}), *utf8), "a");
  EXPECT_EQ(TextEncoding::DecodeDetectingBom(B({0xFE, 0xFF, 0, 'a'}), *utf8), "a");
  EXPECT_EQ(TextEncoding::DecodeDetectingBom(B({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}), *utf8), "a");
  EXPECT_EQ(TextEncoding::DecodeDetectingBom(B({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'}), *utf8), "a");
  EXPECT_EQ(TextEncoding::DecodeDetectingBom(B({'a', 'b'}), *utf8), "ab");
}

}  // namespace
}  // namespace Tools
