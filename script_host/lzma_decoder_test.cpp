/*
 * Checks the decoder against real streams: XzLzma compresses sample text, a test alters the header
 * or body, and the decoded result is compared with the text it came from. Apart from the
 * file-to-file test, the decodes go through the fixture's helper, which writes to a file under
 * root_ and turns a thrown LzmaError into a string starting with "error: ". Success and failure
 * can therefore both be compared as strings.
 */
#include "script_host/lzma_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script_host/script_utils_test_support.h"

namespace LuaUsage {
namespace {

using testing::ReadBytes;
using testing::SampleText;
using testing::WithSize;
using testing::XzLzma;

class LzmaDecoderTest : public testing::ScriptHostTest {
 protected:
  // Decodes from memory into a file; the decoded text, or the error.
  std::string DecodeMemory(const std::vector<std::uint8_t>& in, std::uint64_t limit = LzmaDecoder::kDefaultMemoryLimit) {
    const auto out = root_ / "out";
    std::FILE* f = std::fopen(out.c_str(), "wb");
    std::string result;
    try {
      LzmaDecoder(limit).DecodeMemory(in, f);
      // Closing flushes the buffered output, so it has to come before the file is read back.
      std::fclose(f);
      const auto bytes = ReadBytes(out);
      result.assign(bytes.begin(), bytes.end());
    } catch (const LzmaError& e) {
      std::fclose(f);
      // Bytes written before the failure stay in the file but are not returned. Exceptions of
      // other types are not caught here.
      result = std::string("error: ") + e.what();
    }
    return result;
  }
};

TEST_F(LzmaDecoderTest, DecodesWhatXzWritesWithAnEndMarkerOrAKnownSize) {
  const std::string plain = SampleText(200000);
  const auto lzma = XzLzma(root_, plain);
  ASSERT_EQ(lzma.size() > 13, true);
  // Bytes 5 to 12 hold the size. All ones means -1, so the first decode below stops at the end
  // marker and the WithSize one at the count.
  EXPECT_EQ(std::vector<std::uint8_t>(lzma.begin() + 5, lzma.begin() + 13), std::vector<std::uint8_t>(8, 0xFF))
      << "xz writes the size -1";
  EXPECT_EQ(DecodeMemory(lzma), plain);
  EXPECT_EQ(DecodeMemory(WithSize(lzma, static_cast<std::int64_t>(plain.size()))), plain);
  EXPECT_EQ(DecodeMemory(XzLzma(root_, "")), "");
}

TEST_F(LzmaDecoderTest, DamagedInputFails) {
  const std::string plain = SampleText(50000);
  const auto good = XzLzma(root_, plain);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  auto flipped = good;
  // Index 40 lies behind the 13 header bytes, so the header passes and the stream itself has to
  // fail.
  flipped[40] ^= 0x55;
  auto badProperties = good;
  // The property byte is (pb * 5 + lp) * 9 + lc, at most (4 * 5 + 4) * 9 + 8 = 224, so 225 is the
  // first invalid value.
  badProperties[0] = 225;
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto hugeDictionary = good;
  for (int i = 1; i <= 4; ++i) hugeDictionary[static_cast<std::size_t>(i)] = 0xFF;  // 4 GiB
  const Case cases[] = {
      {"flipped byte", flipped},
      {"bad properties", badProperties},
      {"truncated stream", truncated},
      {"truncated header", std::vector<std::uint8_t>(good.begin(), good.begin() + 7)},
      {"empty input", {}},
      {"huge dictionary", hugeDictionary},
      {"declared size too large", WithSize(good, std::int64_t{1} << 40)},
  };
  for (const Case& c : cases) {
    const std::string r = DecodeMemory(c.bytes);
    // rfind with position 0 matches only at the very start of the string.
    EXPECT_EQ(r.rfind("error: ", 0), 0u) << c.name << " decoded " << r.size() << " bytes";
  }
  EXPECT_EQ(DecodeMemory(hugeDictionary), "error: Memory usage limit reached");
  EXPECT_EQ(DecodeMemory(badProperties), "error: Invalid LZMA properties");
}

TEST_F(LzmaDecoderTest, ADeclaredSizeEndsTheDecodeWhateverFollows) {
  const std::string plain = SampleText(50000);
  const auto lzma = XzLzma(root_, plain);
  EXPECT_EQ(DecodeMemory(WithSize(lzma, 1000)), plain.substr(0, 1000));
  // Size 0 is reached before the decode loop asks for any stream data, so nothing is written.
  EXPECT_EQ(DecodeMemory(WithSize(lzma, 0)), "");
  auto trailing = WithSize(lzma, static_cast<std::int64_t>(plain.size()));
  trailing.insert(trailing.end(), {0x30, 0x98, 0x88, 0xAA, 0x02});
  EXPECT_EQ(DecodeMemory(trailing), plain) << "bytes after the declared size are not read";
}

TEST_F(LzmaDecoderTest, TheMemoryLimitIsASetting) {
  const auto lzma = XzLzma(root_, SampleText(1000));  // 8 MiB dictionary by default
  // A limit of 1 MiB is below the dictionary size, so the header is refused; 64 MiB leaves room
  // for it.
  EXPECT_EQ(DecodeMemory(lzma, 1 << 20), "error: Memory usage limit reached");
  EXPECT_EQ(DecodeMemory(lzma, 64 << 20), SampleText(1000));
}

TEST_F(LzmaDecoderTest, FileToFileStreamsTheWholeInput) {
  // The text fills sixteen output blocks of 65536 bytes, so the output buffer is emptied and
  // reused.
  const std::string plain = SampleText(1 << 20);  // many input and output blocks
  const auto lzma = XzLzma(root_, plain);
  WriteFile(root_ / "in.lzma", lzma);
  std::FILE* in = std::fopen((root_ / "in.lzma").c_str(), "rb");
  std::FILE* out = std::fopen((root_ / "out").c_str(), "wb");
  LzmaDecoder().DecodeFile(in, out);
  std::fclose(in);
  std::fclose(out);
  const auto bytes = ReadBytes(root_ / "out");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), plain);
}

}  // namespace
}  // namespace LuaUsage
