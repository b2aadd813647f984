#include "foundation/qz_net_tool_kit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"

#include "foundation/bytes_test_support.h"

namespace {

struct Head {
  uint32_t uMessageSize, bMainID, bAssistantID, bHandleCode, bReserve;
};

// Fields of different widths, so the natural layout has gaps.
struct Mixed {
  uint8_t flag;
  int32_t count;
  int16_t small;
  double ratio;
};

}  // namespace

template <>
struct Tools::RecordLayout<Head> {
  static constexpr const char* name = "Head";
  static constexpr auto fields = std::make_tuple(
      RecordMember{"uMessageSize", &Head::uMessageSize}, RecordMember{"bMainID", &Head::bMainID},
      RecordMember{"bAssistantID", &Head::bAssistantID}, RecordMember{"bHandleCode", &Head::bHandleCode},
      RecordMember{"bReserve", &Head::bReserve});
};

template <>
struct Tools::RecordLayout<Mixed> {
  static constexpr const char* name = "Mixed";
  static constexpr auto fields = std::make_tuple(RecordMember{"flag", &Mixed::flag}, RecordMember{"count", &Mixed::count},
                                                 RecordMember{"small", &Mixed::small},
                                                 RecordMember{"ratio", &Mixed::ratio});
};

namespace Tools {
namespace {

using test::B;
std::vector<int8_t> S(std::initializer_list<int> v) {
  std::vector<int8_t> out;
  for (int x : v) out.push_back(static_cast<int8_t>(x));
  return out;
}

const QZNetToolKit& Kit() { return *QZNetToolKit::Instance(); }

TEST(QZNetToolKit, RecordsUseTheNaturalLittleEndianLayout) {
  EXPECT_EQ(Kit().ObjectSize<Head>(), 20);
  EXPECT_EQ(Kit().ObjectSize<int32_t>(), 4);
  const auto& mixed = RecordTypeOf<Mixed>();
  EXPECT_EQ(mixed.NativeSize(), 24);
  EXPECT_EQ(mixed.Fields()[1].offset, 4);
  EXPECT_EQ(mixed.Fields()[2].offset, 8);
  EXPECT_EQ(mixed.Fields()[3].offset, 16);

  const Head h{20, 1, 0x0203, 0, 0xA0B0C0D0};
  const auto bytes = Kit().StructToBytes(h);
  EXPECT_EQ(bytes, B({20, 0, 0, 0, 1, 0, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0}));
  auto back = Kit().BytesToStruct<Head>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bAssistantID, 0x0203u);
  EXPECT_EQ(back->bReserve, 0xA0B0C0D0u);

  const Mixed m{0xFF, -2, -3, 0.5};
  auto mb = Kit().StructToBytes(m);
  ASSERT_EQ(mb.size(), 24u);
  auto mm = Kit().BytesToStruct<Mixed>(mb);
  ASSERT_TRUE(mm);
  EXPECT_EQ(mm->flag, 0xFF);
  EXPECT_EQ(mm->count, -2);
  EXPECT_EQ(mm->small, -3);
  EXPECT_EQ(mm->ratio, 0.5);
}

TEST(QZNetToolKit, TooFewBytesGiveNoRecord) {
  qz::engine::LogCapture log;
  const std::vector<uint8_t> nineteen(19);
  EXPECT_FALSE(Kit().BytesToStruct<Head>(nineteen));
  EXPECT_EQ(log.Count(), 0u);  // the library logger only
  std::vector<uint8_t> withExtra(25, 0);
  withExtra[5] = 7;
  auto at5 = Kit().BytesToStruct<Head>(withExtra, 5);
  ASSERT_TRUE(at5);
  EXPECT_EQ(at5->uMessageSize, 7u);
  EXPECT_FALSE(Kit().BytesToStruct<Head>(withExtra, 6));
  ASSERT_EQ(log.Count(qz::engine::LogType::Error), 2u);
  EXPECT_EQ(log.Entries()[0].message, "bytes Length:25,strcutType:Head Struct Size:20");
  EXPECT_FALSE(Kit().BytesToStruct<Head>(withExtra, -1));
  EXPECT_TRUE(Kit().AssertSize<Head>(20));
  EXPECT_FALSE(Kit().AssertSize<Head>(19));
}

TEST(QZNetToolKit, IntegerReaders) {
  EXPECT_EQ(Kit().BytesToIntArray(B({2, 1, 0, 0, 3, 0, 0, 0})), (std::vector<int32_t>{258, 3}));
  EXPECT_EQ(Kit().BytesToIntArray({}), std::vector<int32_t>{});
  qz::engine::LogCapture log;
  EXPECT_THROW(Kit().BytesToIntArray(B({1, 2, 3, 4, 5})), std::runtime_error);
  EXPECT_TRUE(log.Contains(qz::engine::LogType::Error,
                           "[NetToolKit][BytesToStructArray]byte Array length:5,struct szie:4,struct Type:System.Int32"));
  EXPECT_FALSE(Kit().BytesToStructArray<Head>(std::vector<uint8_t>(30)));
  EXPECT_EQ(Kit().BytesToStructArray<Head>(std::vector<uint8_t>(40))->size(), 2u);

  auto big = B({0, 0, 1, 2});
  EXPECT_EQ(Kit().BytesToInt(big), 258);
  EXPECT_EQ(big, B({2, 1, 0, 0}));  // the caller's bytes are left reversed
  auto negative = B({0xFF, 0xFF, 0xFF, 0xFE});
  EXPECT_EQ(Kit().BytesToInt(negative), -2);
  auto three = B({1, 2, 3});
  EXPECT_EQ(Kit().BytesToInt(three), -1);
  EXPECT_EQ(three, B({1, 2, 3}));
}

TEST(QZNetToolKit, SignedBytesAndGb2312Text) {
  EXPECT_EQ(QZNetToolKit::SbyteToByte(S({-1, 0, 127})), B({255, 0, 127}));
  EXPECT_EQ(QZNetToolKit::byteToSbyte(B({200, 1})), S({-56, 1}));
  EXPECT_EQ(QZNetToolKit::SbyteTrim(S({61, 62, 0, 63})), S({61, 62}));
  EXPECT_EQ(QZNetToolKit::SbyteTrim(S({61, 62})), S({61, 62}));

  const auto abcd = S({0x61, 0x62, 0, 0x63, 0x64});
  EXPECT_EQ(Kit().SbyteArrayToString(abcd), "ab");
  EXPECT_EQ(Kit().ByteArrayToString(QZNetToolKit::SbyteToByte(abcd)), std::string("ab\0cd", 5));
  EXPECT_EQ(Kit().SbyteArrayToString(S({0x61, 0, 0x62}), 65001), "a");
  EXPECT_THROW(Kit().SbyteArrayToString(abcd, 999999), std::runtime_error);

  EXPECT_TRUE(Kit().StringToSbyteArray("").empty());
  const auto chinese = Kit().StringToSbyteArray("\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(chinese, S({0xD6, 0xD0, 0xCE, 0xC4}));
  EXPECT_EQ(Kit().SbyteArrayToString(chinese), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(QZNetToolKit, IsIntegerAcceptsUnicodeNumbersOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"0123", true},
      {"\xD9\xA3\xD9\xA4", true},  // Arabic-Indic digits
      {"\xE2\x85\xA2", true},      // Roman numeral three
      {"\xC2\xB2", true},          // superscript two
      {"", false},
      {"-1", false},
      {"1.5", false},
      {" 1", false},
      {"12a", false},
      {"1\n", false},
      {"1\xFF", false},
  };
  for (const auto& [text, numeric] : cases) {
    EXPECT_EQ(QZNetToolKit::IsInteger(text), numeric) << text;
  }
}

TEST(QZNetToolKit, SliptStringEndsEveryPieceWithALineFeed) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "\n"}, {"a@b", "a\nb\n"}, {"@", "\n\n"}, {"a@@b@", "a\n\nb\n\n"}, {"plain", "plain\n"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(QZNetToolKit::SliptString(in), out) << in;
}

TEST(QZNetToolKit, CreateFileNeverReplaces) {
  const auto dir = std::filesystem::temp_directory_path() / ("qz_kit_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto first = B({'o', 'n', 'e', '!'});
  QZNetToolKit::CreateFile(dir.string(), "f.txt", first, 3);
  QZNetToolKit::CreateFile(dir.string(), "f.txt", B({'t', 'w', 'o'}), 3);
  std::ifstream in(dir / "f.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one");
  EXPECT_THROW(QZNetToolKit::CreateFile(dir.string(), "g.txt", first, 5), std::out_of_range);
  EXPECT_FALSE(std::filesystem::exists(dir / "g.txt"));
  EXPECT_THROW(QZNetToolKit::CreateFile((dir / "missing").string(), "h.txt", first, 1), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST(QZNetToolKit, TextDumps) {
  const std::vector<int> two{1, 2};
  EXPECT_EQ(QZNetToolKit::Print(two), "[1,2,]");
  EXPECT_EQ(QZNetToolKit::Print(std::span<const int>(two), 1, 1), "[]");
  const std::vector<std::optional<int>> holes{1, std::nullopt};
  EXPECT_EQ(QZNetToolKit::Print(holes), "[1,null,]");
  EXPECT_EQ(QZNetToolKit::Print(std::vector<std::vector<int>>{{1, 2}, {3, 4}}), "{[1,2,],[3,4,],},");
  EXPECT_THROW(QZNetToolKit::Print(std::vector<std::vector<std::optional<int>>>{{1, std::nullopt}}),
               std::invalid_argument);
  EXPECT_EQ(QZNetToolKit::Print(std::map<std::string, int>{{"a", 1}, {"b", 2}}), "{[a, 1][b, 2]},");
}

TEST(QZNetToolKit, ArrayCopies) {
  std::vector<int> target{9, 9, 9};
  QZNetToolKit::memcpy(std::span<int>(target), std::span<const int>(std::vector<int>{1, 2}));
  EXPECT_EQ(target, (std::vector<int>{1, 2, 9}));
  QZNetToolKit::memcpy(std::span<int>(target), std::span<const int>(std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(target, (std::vector<int>{1, 2, 9}));
  QZNetToolKit::memset(std::span<int>(target));
  EXPECT_EQ(target, (std::vector<int>{0, 0, 0}));

  std::vector<std::vector<int>> grid{{0, 0, 0}, {0, 0, 0}};
  QZNetToolKit::memcpy(grid, std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}});
  EXPECT_EQ(grid, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
  qz::engine::LogCapture log;
  QZNetToolKit::memcpy(grid, std::vector<std::vector<int>>{{7}});
  EXPECT_EQ(grid[0][0], 1);
  EXPECT_TRUE(log.Contains(qz::engine::LogType::Error, "targetBuff.Length:6 == sourceBuff.Length:1"));
}

}  // namespace
}  // namespace Tools
