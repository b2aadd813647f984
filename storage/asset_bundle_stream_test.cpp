#include "storage/asset_bundle_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/asset_bundle.h"
#include "foundation/text_codec.h"
#include "storage/file_not_found_exception.h"

namespace fs = std::filesystem;

namespace {

// The scrambling rule, written out independently: byte p XOR low 8 bits of UTF-16 unit p mod n.
std::vector<uint8_t> Scramble(std::vector<uint8_t> bytes, const std::u16string& key) {
  for (size_t p = 0; p < bytes.size(); ++p) bytes[p] ^= static_cast<uint8_t>(key[p % key.size()] & 0xFF);
  return bytes;
}

class AssetBundleStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "/qz_abs_" + std::to_string(::getpid()) + ".bin";
    plain_.resize(1000);
    std::mt19937 rng(7);
    for (auto& b : plain_) b = static_cast<uint8_t>(rng());
  }
  void TearDown() override { fs::remove(path_); }
  void WriteScrambled(const std::u16string& key, const std::vector<uint8_t>& plain) const {
    const auto s = Scramble(plain, key);
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(s.data()), static_cast<long>(s.size()));
  }
  std::string path_;
  std::vector<uint8_t> plain_;
};

TEST_F(AssetBundleStreamTest, ReadsPlainBytesForAnyBlockSizeAndOrder) {
  // Keys shorter than, as long as and longer than the 64-byte unscrambling lane.
  for (const std::string& key : {std::string("abc123xyz"), std::string("q"), std::string(64, 'k') + "",
                                 std::string(63, 'm') + "n", std::string(65, 'z') + "w", std::string(100, 'p') + "!"}) {
    const std::u16string key16(key.begin(), key.end());
    WriteScrambled(key16, plain_);
    for (int block : {1, 7, 9, 64, 200, 1000, 4096}) {
      AssetBundleStream s(path_, key);
      std::vector<uint8_t> got(plain_.size());
      int at = 0;
      while (int r = s.Read(got, at, std::min(block, static_cast<int>(got.size()) - at))) at += r;
      EXPECT_EQ(got, plain_) << "block " << block << " key length " << key.size();
    }
    // Backwards, one block at a time, after seeks, starting at every key index.
    for (int block : {10, 130}) {
      AssetBundleStream s(path_, key);
      std::vector<uint8_t> got(plain_.size());
      for (int start = static_cast<int>(plain_.size()) - block; start > -block; start -= block) {
        const int from = std::max(start, 0);
        s.Seek(from, qz::engine::SeekOrigin::Begin);
        EXPECT_EQ(s.Read(got, from, start + block - from), start + block - from);
      }
      EXPECT_EQ(got, plain_) << "backwards by " << block << " key length " << key.size();
    }
  }
}

TEST_F(AssetBundleStreamTest, ReadIntoMiddleTouchesOnlyThoseBytes) {
  WriteScrambled(u"k3y", plain_);
  AssetBundleStream s(path_, std::string("k3y"));
  s.Seek(5, qz::engine::SeekOrigin::Begin);
  std::vector<uint8_t> buf(20, 0xEE);
  EXPECT_EQ(s.Read(buf, 8, 4), 4);
  for (int i = 0; i < 20; ++i) {
    if (i >= 8 && i < 12) {
      EXPECT_EQ(buf[i], plain_[5 + i - 8]) << i;
    } else {
      EXPECT_EQ(buf[i], 0xEE) << i;
    }
  }
  // Seeking back to 0 gives the first bytes again.
  s.Seek(0, qz::engine::SeekOrigin::Begin);
  EXPECT_EQ(s.Read(buf, 0, 3), 3);
  EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 3), std::vector<uint8_t>(plain_.begin(), plain_.begin() + 3));
}

TEST_F(AssetBundleStreamTest, ReadPastEndIsCutAndEndReadsNothing) {
  WriteScrambled(u"q", plain_);
  AssetBundleStream s(path_, std::string("q"));
  s.Seek(-3, qz::engine::SeekOrigin::End);
  std::vector<uint8_t> buf(10, 0x11);
  EXPECT_EQ(s.Read(buf, 0, 10), 3);
  EXPECT_EQ(buf[3], 0x11);
  EXPECT_EQ(s.Read(buf, 0, 10), 0);
  EXPECT_EQ(buf[0], plain_[997]);
  s.Seek(5000, qz::engine::SeekOrigin::Begin);  // beyond the end
  EXPECT_EQ(s.Read(buf, 0, 10), 0);

  // The cut to the rest of the file comes before the range check of the buffer.
  std::vector<uint8_t> small(4, 0x22);
  s.Seek(-3, qz::engine::SeekOrigin::End);
  EXPECT_EQ(s.Read(small, 1, 10), 3);
  EXPECT_EQ(small, (std::vector<uint8_t>{0x22, plain_[997], plain_[998], plain_[999]}));
  s.Seek(0, qz::engine::SeekOrigin::Begin);
  EXPECT_ANY_THROW(s.Read(small, 1, 10));
}

TEST_F(AssetBundleStreamTest, KeyUnitsAboveByteRangeActAsLowBits) {
  // U+4E2D (中) has the low byte 0x2D; U+00E9 (é) 0xE9; a one-character key XORs every byte alike.
  struct Case {
    std::string utf8;
    std::u16string units;
  };
  for (const Case& c : {Case{"中", u"\u4E2D"}, Case{"é中a", u"\u00E9\u4E2Da"}, Case{"Z", u"Z"}}) {
    WriteScrambled(c.units, plain_);
    AssetBundleStream s(path_, c.utf8);
    EXPECT_EQ(s.keyLength(), static_cast<int>(c.units.size()));
    std::vector<uint8_t> got(plain_.size());
    EXPECT_EQ(s.Read(got, 0, static_cast<int>(got.size())), 1000);
    EXPECT_EQ(got, plain_) << c.utf8;
  }
}

TEST_F(AssetBundleStreamTest, BundleLoadsThroughTheStream) {
  const std::vector<uint8_t> bundle = qz::engine::AssetBundleWriter().AddText("cfg", "value").Build();
  WriteScrambled(u"bundle-key", bundle);
  auto b = qz::engine::AssetBundle::LoadFromStream(std::make_shared<AssetBundleStream>(path_, std::string("bundle-key")));
  EXPECT_EQ(b->LoadTextAsset("cfg")->text(), "value");
}

TEST_F(AssetBundleStreamTest, MissingFileOrKeyIsRefused) {
  WriteScrambled(u"k", plain_);
  EXPECT_THROW(AssetBundleStream(path_ + ".none", std::string("k")), Tools::FileNotFoundException);
  EXPECT_THROW(AssetBundleStream(path_, std::nullopt), std::invalid_argument);
  EXPECT_THROW(AssetBundleStream(path_, std::string()), std::invalid_argument);
}

}  // namespace
