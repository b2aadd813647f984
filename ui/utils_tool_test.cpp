/*
 * Pins the observable results of the UtilsTool helpers: number texts, scrambled strings, time
 * conversion, spring steps and angles. The number tests run tables of inputs and expected texts,
 * chosen mostly around the limits where the form changes. The spring tests use values that can be
 * worked out by hand, step by step. The scramble key is shared static state, so the tests that
 * depend on it use a fixture that resets it after each one.
 */
#include "ui/utils_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One input and its expected text, shared by the table tests for functions that take a single
// number.
struct MoneyCase {
  std::int64_t value;
  const char* text;
};

// Pairs such as 9999 and 10000, or 999999 and 1000000, stand on both sides of a tier limit, so a
// shifted comparison shows up. 19999 and 99999999 would change their text if the division rounded.
TEST(UtilsToolMoney, TiersCutAndNeverRound) {
  const MoneyCase cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "1万"},
      {12345, "1.23万"},
      {15000, "1.5万"},
      {19999, "1.99万"},
      {100100, "10.01万"},
      {999999, "99.99万"},
      {1000000, "100万"},
      {12345678, "1234万"},
      {99999999, "9999万"},
      {100000000, "1亿"},
      {123456789, "1.23亿"},
      {150000000, "1.5亿"},
      {9999999999, "99.99亿"},
      {10000000000, "100亿"},
      {123456789012, "1234亿"},
      // A single-precision quotient would read 92233719808亿 here.
      {std::numeric_limits<std::int64_t>::max(), "92233720368亿"},
      {-50000, "-50000"},
  };
  // The streamed value names the failing row, since all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(UtilsTool::GetMoneyStringByLong(c.value), c.text) << c.value;
}

TEST(UtilsToolMoney, SymbolAndPictureForms) {
  // Holds the three forms of one amount side by side. For negative amounts picWithout keeps every
  // digit, because the form without a symbol has no tier unit to replace.
  struct Case {
    std::int64_t value;
    const char* withSymbol;
    const char* picWith;
    const char* picWithout;
  };
  const Case cases[] = {
      {-50000, "-5万", "-5:", "-50000"},
      {50000, "5万", "+5:", "5:"},
      {0, "0", "0", "0"},
      {1, "1", "+1", "1"},
      {-123456789, "-1.23亿", "-1.23;", "-123456789"},
      {1200000000, "12亿", "+12;", "12;"},
      // The most negative amount has no positive twin; its magnitude is still written.
      {std::numeric_limits<std::int64_t>::min(), "-92233720368亿", "-92233720368;", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsTool::GetMoneyStringByLongWithSymbol(c.value), c.withSymbol) << c.value;
    EXPECT_EQ(UtilsTool::GetMoneyStringByLongPic(c.value, true), c.picWith) << c.value;
    EXPECT_EQ(UtilsTool::GetMoneyStringByLongPic(c.value, false), c.picWithout) << c.value;
  }
}

TEST(UtilsToolCounts, ShortNumbersHaveTwoRoundedDecimals) {
  const MoneyCase cases[] = {
      {10000, "10000"},          {10001, "1.00万"},        {15000, "1.50万"},     {19999, "2.00万"},
      {11250, "1.13万"},         {10000000, "1000.00万"},  {10000001, "1.00千万"}, {100000000, "10.00千万"},
      {100000001, "1.00亿"},     {123456789, "1.23亿"},    {-20000, "-20000"},    {0, "0"},
      {std::numeric_limits<std::int64_t>::max(), "92233720368.55亿"},
  };
  for (const auto& c : cases) EXPECT_EQ(UtilsTool::ShortNumString(c.value), c.text) << c.value;
}

// The two rows for 1000 differ only in the minimum: at 1000 the number stays plain, at 999 it gets
// its unit. The rows for 0 and -200 set a minimum below the number, so the minimum is not what
// keeps them plain.
TEST(UtilsToolCounts, WholeUnitsOnlyWhenTheyDivide) {
  struct Case {
    std::int64_t value, min;
    const char* text;
  };
  const Case cases[] = {
      {99, 0, "99"},           {100, 0, "1百"},          {120, 0, "120"},           {1500, 0, "15百"},
      {20000, 0, "2万"},       {100000, 0, "十万"},      {300000, 0, "3十万"},      {1200000, 0, "12十万"},
      {3000000, 0, "3百万"},   {150000000, 0, "15千万"}, {200000000, 0, "2亿"},     {1000, 1000, "1000"},
      {1000, 999, "1千"},      {0, -1, "0"},             {-200, -1000, "-200"},     {-1000, 0, "-1000"},
      {123456, 0, "123456"},
  };
  for (const auto& c : cases) EXPECT_EQ(UtilsTool::IntegerNumString(c.value, c.min), c.text) << c.value;
}

TEST(UtilsToolGrouping, GroupsOfThreeFromTheRight) {
  const MoneyCase numbers[] = {{1234567, "1,234,567"}, {123456, "123,456"}, {999, "999"},
                               {1000, "1,000"},       {0, "0"},           {-1234567, "-1,234,567"}};
  for (const auto& c : numbers) EXPECT_EQ(UtilsTool::GetMoneyAddSymbolString(c.value), c.text) << c.value;
  // The text form does not require digits: with four characters the comma falls after the first,
  // leaving three.
  EXPECT_EQ(UtilsTool::GetMoneyAddSymbolString(std::string("abcd")), "a,bcd");
  EXPECT_EQ(UtilsTool::GetMoneyAddSymbolString(std::string("")), "");
  EXPECT_EQ(UtilsTool::GetMoneyAddSymbolString(std::string("999")), "999");
  // Characters, not bytes: a Chinese character is never cut.
  EXPECT_EQ(UtilsTool::GetMoneyAddSymbolString(std::string("一二三四")), "一,二三四");
}

// The rows cover zeros at the end, inside a group and across whole groups. In 1000000000000 the
// zero at position 9 still writes 亿, while the empty group after it writes no 万, hence "壹万亿".
TEST(UtilsToolNumerals, CapitalNumerals) {
  const MoneyCase cases[] = {
      {0, "零"},
      {5, "伍"},
      {10, "壹拾"},
      {101, "壹佰零壹"},
      {1010, "壹仟零壹拾"},
      {100000, "壹拾万"},
      {230005, "贰拾叁万零伍"},
      {506000, "伍拾万零陆仟"},
      {20300000, "贰仟零叁拾万"},
      {100000001, "壹亿零壹"},
      {100010000, "壹亿零壹万"},
      // Above 亿 a zero 万 digit still closes a group that has digits: 1,0010,0000.
      {100100000, "壹亿零壹拾万"},
      {1200000001, "壹拾贰亿零壹"},
      {1000000000000, "壹万亿"},
      {1234567890123, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁"},
      {9999999999999, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖"},
      {10000000000000, "溢出"},
  };
  for (const auto& c : cases) EXPECT_EQ(UtilsTool::CmycurD(c.value), c.text) << c.value;
  // A negative amount throws, whereas zero and amounts that are too large return a text.
  EXPECT_THROW(UtilsTool::CmycurD(-1), std::invalid_argument);
}

TEST(UtilsToolNumerals, TraditionalDigitsDropTheSign) {
  // Digits are read one by one without units, so 205 is not written as a number with hundreds.
  EXPECT_EQ(UtilsTool::GetTraditionalChinses(-205), "貳零伍");
  EXPECT_EQ(UtilsTool::GetTraditionalChinses(1234567890), "壹貳叁肆伍陆柒捌玖零");
  EXPECT_EQ(UtilsTool::GetTraditionalChinses(0), "零");
}

// What a producer of the shipped texts writes: the magic, then the body XOR-ed with the key.
std::vector<std::uint8_t> Scramble(const std::string& plain, const std::string& key) {
  std::vector<std::uint8_t> out = {0x14, 0x11, 0x08, 0x07};
  for (std::size_t k = 0; k < plain.size(); ++k) {
    // `k` counts from the start of the body, so the key begins at its first character right after
    // the magic. XOR undoes itself, so applying the same key again gives back the plain text. The
    // key needs at least 13 characters here.
    out.push_back(static_cast<std::uint8_t>(plain[k]) ^ static_cast<std::uint8_t>(key[k % 13]));
  }
  return out;
}

class UtilsToolScramble : public ::testing::Test {
 protected:
  // The key outlives a test, so a key set in one would otherwise still apply in the next.
  void TearDown() override { UtilsTool::ResetScrambleKey(); }
};

TEST_F(UtilsToolScramble, ScrambledBodiesReadBack) {
  // Longer than 13 bytes, so the key repeats, and it mixes multi-byte with single-byte characters.
  const std::string plain = "确定要退出游戏吗? Quit the game and lose 13+ bytes";
  auto bytes = Scramble(plain, UtilsTool::ScrambleKey());
  // Copied before the byte form runs: that call changes `bytes`, and a later copy would hold plain
  // text.
  const std::string asText(bytes.begin(), bytes.end());
  EXPECT_EQ(UtilsTool::EncryptString(asText), plain);
  EXPECT_EQ(UtilsTool::EncryptString(bytes), plain);
  // The byte form unscrambles the array in place.
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.end()), plain);
}

TEST_F(UtilsToolScramble, PlainAndShortInputs) {
  std::vector<std::uint8_t> magicOnly = {0x14, 0x11, 0x08, 0x07};
  // The magic with nothing after it is a valid scrambled text with an empty body.
  EXPECT_EQ(UtilsTool::EncryptString(magicOnly), "");
  // Three bytes are too few for the magic, so the input comes back as it is.
  EXPECT_EQ(UtilsTool::EncryptString(std::string("\x14\x11\x08")), "\x14\x11\x08");
  EXPECT_EQ(UtilsTool::EncryptString(std::string("abc")), "abc");
  // The byte 0xFF cannot occur in UTF-8, so input without the magic is still decoded as text.
  std::vector<std::uint8_t> plainBytes = {'h', 'i', 0xFF};
  EXPECT_EQ(UtilsTool::EncryptString(plainBytes), "hi\xEF\xBF\xBD");  // broken UTF-8 reads as U+FFFD
}

TEST_F(UtilsToolScramble, TheKeyIsASetting) {
  EXPECT_EQ(UtilsTool::ScrambleKey().size(), 13u);
  const std::string other = "ABCDEFGHIJKLM";
  const auto bytes = Scramble("hello", other);
  const std::string asText(bytes.begin(), bytes.end());
  // The text was scrambled with another key, so the default one must not read it.
  EXPECT_NE(UtilsTool::EncryptString(asText), "hello");
  UtilsTool::SetScrambleKey(other);
  EXPECT_EQ(UtilsTool::EncryptString(asText), "hello");
  EXPECT_THROW(UtilsTool::SetScrambleKey("short"), std::invalid_argument);
  // This key has 13 characters, so it is refused for its line break and not for its length.
  EXPECT_THROW(UtilsTool::SetScrambleKey(std::string("ABCDEFGHIJKL\n")), std::invalid_argument);
  // A refused key leaves the earlier one in place.
  EXPECT_EQ(UtilsTool::ScrambleKey(), other);
}

TEST(UtilsToolTime, UnixMilliseconds) {
  UtilsTool::DateTime d;
  // Setting only the second gives 1000, so the default fields stand for the start of the Unix
  // epoch.
  d.second = 1;
  d.utc = true;
  EXPECT_EQ(UtilsTool::ToUnixTime(d), 1000);
  UtilsTool::DateTime leap{2024, 2, 29, 12, 30, 15, 250, true};
  EXPECT_EQ(UtilsTool::ToUnixTime(leap), 1709209815250);
  // 2023 is not a leap year, so the day does not exist; the answer is -1, not an exception or the
  // next day.
  UtilsTool::DateTime bad{2023, 2, 29, 0, 0, 0, 0, true};
  EXPECT_EQ(UtilsTool::ToUnixTime(bad), -1);
  UtilsTool::DateTime month13{2023, 13, 1, 0, 0, 0, 0, false};
  EXPECT_EQ(UtilsTool::ToUnixTime(month13), -1);
  const std::int64_t now = UtilsTool::GetNowUnixTime();
  // A count in seconds would be about a thousand times smaller and fail here.
  EXPECT_GT(now, 1700000000000);  // milliseconds, not seconds
}

TEST(UtilsToolSpring, StepsAreWholeMilliseconds) {
  EXPECT_EQ(UtilsTool::SpringSteps(0.0004f), 0);
  EXPECT_EQ(UtilsTool::SpringSteps(0.0005f), 0);  // half to even
  // 1.5 steps go to the even 2, just as 0.5 goes to 0 above.
  EXPECT_EQ(UtilsTool::SpringSteps(0.0015f), 2);
  EXPECT_EQ(UtilsTool::SpringSteps(5.0f), 1000);
  EXPECT_EQ(UtilsTool::SpringSteps(-1.0f), 0);
  EXPECT_EQ(UtilsTool::SpringSteps(std::nanf("")), 0);

  // Too short a time gives zero steps, so the start value comes back and, for SpringDampen, the
  // velocity stays untouched.
  EXPECT_EQ(UtilsTool::SpringLerp(10.0f, 0.0004f), 0.0f);
  EXPECT_EQ(UtilsTool::SpringLerp(3.0f, 9.0f, 10.0f, 0.0004f), 3.0f);
  qz::engine::Vector2 v{4.0f, -2.0f};
  const auto off = UtilsTool::SpringDampen(v, 10.0f, 0.0004f);
  EXPECT_EQ(off.x, 0.0f);
  EXPECT_EQ(v.x, 4.0f);
}

TEST(UtilsToolSpring, HandComputedSteps) {
  // Two steps at k = 0.5: 0 -> 0.5 -> 0.75.
  EXPECT_FLOAT_EQ(UtilsTool::SpringLerp(500.0f, 0.002f), 0.75f);
  // The same two halvings of the distance on another range: 0 -> 4 -> 6.
  EXPECT_FLOAT_EQ(UtilsTool::SpringLerp(0.0f, 8.0f, 500.0f, 0.002f), 6.0f);
  const auto p = UtilsTool::SpringLerp(qz::engine::Vector2{0, 0}, qz::engine::Vector2{4, 8}, 500.0f, 0.002f);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 6.0f);
  // A factor above 1 is clamped: one step lands on the target.
  EXPECT_FLOAT_EQ(UtilsTool::SpringLerp(5000.0f, 0.001f), 1.0f);
  // Five seconds are capped at 1000 steps: 1 - 0.999^1000.
  EXPECT_NEAR(UtilsTool::SpringLerp(1.0f, 5.0f), 1.0f - std::pow(0.999f, 1000.0f), 1e-4);

  // Dampen, f = 0.5, two steps: offset 0.06 x (10 + 5), velocity 10 -> 5 -> 2.5 towards 0.
  qz::engine::Vector2 v{10.0f, 0.0f};
  const auto off = UtilsTool::SpringDampen(v, 500.0f, 0.002f);
  EXPECT_FLOAT_EQ(off.x, 0.9f);
  EXPECT_FLOAT_EQ(v.x, 2.5f);
  qz::engine::Vector2 w{0.0f, 0.0f};
  // With a target velocity of 4, y goes 0 -> 2 -> 3. The offset adds the velocity before each
  // step, 0 and then 2, hence 0.06 x 2.
  const auto off2 = UtilsTool::SpringDampen(w, 500.0f, 0.002f, qz::engine::Vector2{0.0f, 4.0f});
  EXPECT_FLOAT_EQ(off2.y, 0.06f * 2.0f);
  EXPECT_FLOAT_EQ(w.y, 3.0f);
}

TEST(UtilsToolAngle, SignFollowsTheThirdDirection) {
  const qz::engine::Vector3 x{1, 0, 0}, y{0, 1, 0};
  EXPECT_NEAR(UtilsTool::GetAngle(x, y, {0, 0, 1}), 90.0f, 1e-4);
  // This third direction is at right angles to the cross product of x and y, and the case pins
  // that tie to the negative sign.
  EXPECT_NEAR(UtilsTool::GetAngle(x, y, {1, 0, 0}), -90.0f, 1e-4);
  // A dot product that rounds just past 1 still reads as parallel.
  const float c = 0.70710677f;
  const qz::engine::Vector3 d{c, c, 0};
  // The arc cosine of a value above 1 is NaN, which is what this check would catch.
  EXPECT_FALSE(std::isnan(UtilsTool::GetAngle(d, {0.7071068f, 0.7071069f, 0}, {0, 0, 1})));
}

}  // namespace
