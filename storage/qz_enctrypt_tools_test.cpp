/*
 * Checks the digests, encodings and ciphers against fixed values and against the results of the
 * OpensslEncrypt helper, then covers the failure paths. The cipher tests compare encryption with
 * the helper's output and decrypt that same output, so an error made equally in both directions
 * would still show. Failure tests separate the three outcomes callers must handle: an exception,
 * an empty result and a logged error. One test changes the process-wide Triple DES IV and puts it
 * back.
 */
#include "storage/qz_enctrypt_tools.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "storage/base64.h"
#include "storage/openssl_test_support.h"

namespace Tools {
namespace {

using testing::IvText;
using testing::OpensslEncrypt;

TEST(QZEnctryptToolsTest, Base64DefaultsDifferBetweenEncodeAndDecode) {
  // UTF-16 little-endian gives the bytes 61 00 62 00, hence the longer text than "YWI=" for plain
  // "ab".
  EXPECT_EQ(QZEnctryptTools::Base64Encrypt("ab"), "YQBiAA==");
  // The explicit length 4 keeps the embedded zero bytes, which a plain literal would cut at the
  // first one.
  EXPECT_EQ(QZEnctryptTools::Base64Decrypt("YQBiAA=="), std::string("a\0b\0", 4));
  EXPECT_EQ(QZEnctryptTools::Base64Decrypt("YQBiAA==", *TextEncoding::Unicode()), "ab");
  EXPECT_EQ(QZEnctryptTools::Base64Decrypt("YWI="), "ab");
  EXPECT_EQ(QZEnctryptTools::Base64Encrypt("中", *TextEncoding::UTF8()), "5Lit");
  // "1tA=" holds the two GB2312 bytes D6 D0, whereas the UTF-8 form above takes three.
  EXPECT_EQ(QZEnctryptTools::Base64Decrypt("1tA=", *TextEncoding::GetEncoding("gb2312")), "中");
  // Three characters without the closing "=" are refused rather than completed.
  EXPECT_THROW(QZEnctryptTools::Base64Decrypt("YWI"), std::invalid_argument);
}

// Rows with a null encoding go through the one-argument overload. The same text with code page 936
// must give the same digest, which ties the default to that encoding.
TEST(QZEnctryptToolsTest, Md5Digests) {
  struct Case {
    const char* text;
    std::shared_ptr<const TextEncoding> encode;  // null: the GB2312 default
    const char* hex;
  };
  const auto utf8 = TextEncoding::UTF8();
  const auto gb2312 = TextEncoding::GetEncoding(936);
  const Case cases[] = {
      {"", utf8, "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", utf8, "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", utf8, "9e107d9d372bb6826bd81d3542a419d6"},
      {"abc", nullptr, "900150983cd24fb0d6963f7d28e17f72"},
      {"中文", nullptr, "bcce109775e8e1972e9f5fcda3e12895"},
      {"中文", utf8, "a7bac2239fcdcb3a067903d8077c4a07"},
      {"a中b", nullptr, "ce896586652d0300ec34e7bae941369d"},
      {"中文", gb2312, "bcce109775e8e1972e9f5fcda3e12895"},
      {"a中b", gb2312, "ce896586652d0300ec34e7bae941369d"},
  };
  for (const auto& c : cases) {
    std::string got = c.encode ? QZEnctryptTools::MD5Encrypt(c.text, *c.encode) : QZEnctryptTools::MD5Encrypt(c.text);
    EXPECT_EQ(got, c.hex) << c.text;
    if (c.encode) {
      // Hex digits 8 to 23 are digest bytes 4 to 11, two digits per byte.
      std::string upper = std::string(c.hex).substr(8, 16);
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(QZEnctryptTools::MD5Encrypt16(c.text, *c.encode), upper) << c.text;
    }
  }
}

TEST(QZEnctryptToolsTest, Md5OfAStreamStartsAtItsPositionAndLeavesItUsable) {
  // With 40003 bytes the stream is larger than the 16384-byte read buffer, so hashing it from the
  // start takes several reads.
  std::vector<uint8_t> bytes(40000, 'x');
  bytes.push_back('a');
  bytes.push_back('b');
  bytes.push_back('c');
  qz::engine::MemoryStream in(bytes);
  // Skips every 'x', leaving just "abc" to hash.
  in.SetPosition(40000);
  EXPECT_EQ(QZEnctryptTools::MD5Encrypt(in), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(in.Position(), 40003);
  // The first call left the position at the end, so this one hashes nothing and gives the MD5 of
  // empty input.
  EXPECT_EQ(QZEnctryptTools::MD5Encrypt(in), "d41d8cd98f00b204e9800998ecf8427e");
  in.SetPosition(0);
  std::string all(bytes.begin(), bytes.end());
  EXPECT_EQ(QZEnctryptTools::MD5Encrypt(in), QZEnctryptTools::MD5Encrypt(all, *TextEncoding::ASCII()));
}

TEST(QZEnctryptToolsTest, DesMatchesOpenssl) {
  struct Case {
    std::string plain, key, iv;
  };
  // The lengths cover the padding cases: empty text becomes one full padding block, and "exactly8"
  // gets a second block.
  const Case cases[] = {
      {"", "12345678", "87654321"},
      {"hello", "12345678", "87654321"},
      {"exactly8", "abcdefgh", "00000000"},
      {"a longer text with 中文 that spans several blocks", "k3y!K3Y?", "iv-iv-iv"},
  };
  for (const auto& c : cases) {
    std::string expected = OpensslEncrypt("des-cbc", c.plain, c.key, c.iv, true);
    EXPECT_EQ(QZEnctryptTools::DESEncrypt(c.plain, c.key, c.iv), expected) << c.plain;
    EXPECT_EQ(QZEnctryptTools::DESDecrypt(expected, c.key, c.iv), c.plain) << c.plain;
  }
  // a leading byte-order mark of the plaintext is read and dropped
  std::string withBom = OpensslEncrypt("des-cbc", "\xEF\xBB\xBFok", "12345678", "87654321", true);
  EXPECT_EQ(QZEnctryptTools::DESDecrypt(withBom, "12345678", "87654321"), "ok");
}

TEST(QZEnctryptToolsTest, DesFailures) {
  EXPECT_EQ(QZEnctryptTools::DESDecrypt("not base64!", "12345678", "87654321"), std::nullopt);
  // Seven bytes are valid Base64 but no whole DES block, so the length check throws.
  std::string seven = Base64::Encode(std::vector<uint8_t>(7, 1));
  EXPECT_THROW(QZEnctryptTools::DESDecrypt(seven, "12345678", "87654321"), std::runtime_error);
  std::string good = QZEnctryptTools::DESEncrypt("secret message", "12345678", "87654321");
  // A wrong key shows up only through broken padding, which a random block can pass by chance;
  // fixed inputs make the outcome repeatable.
  EXPECT_THROW(QZEnctryptTools::DESDecrypt(good, "87654321", "87654321"), std::runtime_error);

  const std::pair<const char*, const char*> unusable[] = {
      {"short", "87654321"},     {"123456789", "87654321"}, {"12345678", "short"},
      {"\x01\x01\x01\x01\x01\x01\x01\x01", "87654321"},  // weak key
      {"\x01\x1F\x01\x1F\x01\x0E\x01\x0E", "87654321"},  // semi-weak key
  };
  for (const auto& [key, iv] : unusable) {
    EXPECT_THROW(QZEnctryptTools::DESEncrypt("x", key, iv), std::invalid_argument) << key << " " << iv;
    // `good` must be valid Base64, because DESDecrypt returns nothing for malformed data before it
    // checks the key.
    EXPECT_THROW(QZEnctryptTools::DESDecrypt(good, key, iv), std::invalid_argument) << key << " " << iv;
  }
}

TEST(QZEnctryptToolsTest, TripleDesMatchesOpensslAndRoundTrips) {
  const std::string key16 = "0123456789abcdef";
  // The three 8-byte parts all differ, as Des3Key requires of neighbours.
  const std::string key24 = "0123456789abcdefFEDCBA98";
  const std::string texts[] = {"", "a", "exactly8", "a text longer than one block of eight bytes"};
  for (const auto& text : texts) {
    std::string e16 = OpensslEncrypt("des-ede-cbc", text, key16, IvText(), false);
    std::string e24 = OpensslEncrypt("des-ede3-cbc", text, key24, IvText(), false);
    EXPECT_EQ(QZEnctryptTools::DES3Encrypt(text, key16), e16) << text;
    EXPECT_EQ(QZEnctryptTools::DES3Encrypt(text, key24), e24) << text;
    EXPECT_EQ(QZEnctryptTools::DES3Decrypt(e16, key16), text);
    EXPECT_EQ(QZEnctryptTools::DES3Decrypt(e24, key24), text);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    auto raw = QZEnctryptTools::DES3Encrypt(std::span<const uint8_t>(bytes), key24);
    EXPECT_EQ(Base64::Encode(raw), e24);
    EXPECT_EQ(QZEnctryptTools::DES3Decrypt(std::span<const uint8_t>(raw), key24), bytes);
  }
  // the text form is ASCII both ways
  std::string e = QZEnctryptTools::DES3Encrypt("中a", key24);
  // The character becomes a single "?" although it takes three bytes in UTF-8, and the original
  // cannot be recovered.
  EXPECT_EQ(QZEnctryptTools::DES3Decrypt(e, key24), "?a");
}

TEST(QZEnctryptToolsTest, TripleDesIvIsASetting) {
  const std::string key = "0123456789abcdefFEDCBA98";
  // The settings are shared by the whole process, so the old value is kept and put back for later
  // tests.
  auto saved = QZEnctryptTools::CurrentSettings();
  std::string before = QZEnctryptTools::DES3Encrypt("text", key);
  QZEnctryptTools::Settings other;
  other.des3Iv = {1, 2, 3, 4, 5, 6, 7, 8};
  QZEnctryptTools::Configure(other);
  std::string after = QZEnctryptTools::DES3Encrypt("text", key);
  EXPECT_EQ(after, OpensslEncrypt("des-ede3-cbc", "text", key, "\x01\x02\x03\x04\x05\x06\x07\x08", false));
  QZEnctryptTools::Configure(saved);
  EXPECT_NE(before, after);
  // Getting the first ciphertext again shows that the IV is read on each call.
  EXPECT_EQ(QZEnctryptTools::DES3Encrypt("text", key), before);
}

TEST(QZEnctryptToolsTest, TripleDesFailures) {
  const std::string key = "0123456789abcdefFEDCBA98";
  // In order: 10 bytes, 17 bytes, two equal halves, and 24 bytes whose second and third parts are
  // equal.
  const char* unusable[] = {"0123456789", "0123456789abcdef0", "aaaaaaaaaaaaaaaa", "01234567abcdefghabcdefgh"};
  for (const char* k : unusable) {
    EXPECT_THROW(QZEnctryptTools::DES3Encrypt("x", k), std::invalid_argument) << k;
    EXPECT_THROW(QZEnctryptTools::DES3Decrypt("AAAAAAAAAAA=", k), std::invalid_argument) << k;
  }
  qz::engine::LogCapture capture;
  std::string good = QZEnctryptTools::DES3Encrypt("secret message", key);
  EXPECT_EQ(QZEnctryptTools::DES3Decrypt("not base64!", key), "");
  // The same three key parts in another order: a usable key, but the wrong one, so it fails on
  // padding.
  EXPECT_EQ(QZEnctryptTools::DES3Decrypt(good, "FEDCBA980123456789abcdef"), "");
  // Twelve Base64 characters decode to 9 bytes, which is not a multiple of 8.
  EXPECT_EQ(QZEnctryptTools::DES3Decrypt(good.substr(0, 12), key), "");
  std::vector<uint8_t> seven(7, 1);
  EXPECT_EQ(QZEnctryptTools::DES3Decrypt(std::span<const uint8_t>(seven), key), std::nullopt);
  // One entry for each of the four failed decryptions: the text form adds none of its own when the
  // byte form has logged.
  EXPECT_EQ(capture.Count(qz::engine::LogType::Error), 4u);
}

}  // namespace
}  // namespace Tools
