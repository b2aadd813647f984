#include "storage/qz_regular_tools.h"

#include <gtest/gtest.h>

namespace Tools {
namespace {

struct Case {
  bool (*test)(std::string_view);
  const char* name;
  const char* text;
  bool expected;
};

#define FW "\xEF\xBC\x91"  // full-width digit one

const Case kCases[] = {
    {QZRegularTools::IsTelephone, "IsTelephone", "010-12345678", true},
    {QZRegularTools::IsTelephone, "IsTelephone", "0755-123456", true},
    {QZRegularTools::IsTelephone, "IsTelephone", "1234567", true},
    {QZRegularTools::IsTelephone, "IsTelephone", "12345", false},
    {QZRegularTools::IsTelephone, "IsTelephone", "01-12345678", false},
    {QZRegularTools::IsTelephone, "IsTelephone", "123456789", false},
    {QZRegularTools::IsTelephone, "IsTelephone", "1234567\n", true},  // $ before a final line feed
    {QZRegularTools::IsTelephone, "IsTelephone", "1234567\n\n", false},

    {QZRegularTools::IsHandset, "IsHandset", "13912345678", true},
    {QZRegularTools::IsHandset, "IsHandset", "15012345678", true},
    {QZRegularTools::IsHandset, "IsHandset", "18012345678", true},
    {QZRegularTools::IsHandset, "IsHandset", "13912345678abc", true},
    {QZRegularTools::IsHandset, "IsHandset", "1,123456789", true},
    {QZRegularTools::IsHandset, "IsHandset", "113123456789", true},
    {QZRegularTools::IsHandset, "IsHandset", "14012345678", false},
    {QZRegularTools::IsHandset, "IsHandset", "1391234567", false},
    {QZRegularTools::IsHandset, "IsHandset", " 13912345678", false},

    {QZRegularTools::IsIDcard, "IsIDcard", "123456789012345678", true},
    {QZRegularTools::IsIDcard, "IsIDcard", "123456789012345", true},
    {QZRegularTools::IsIDcard, "IsIDcard", "12345678901234567X", false},
    {QZRegularTools::IsIDcard, "IsIDcard", "1234567890123456", false},

    {QZRegularTools::IsNumber, "IsNumber", "", true},
    {QZRegularTools::IsNumber, "IsNumber", "0123", true},
    {QZRegularTools::IsNumber, "IsNumber", "12a", false},
    {QZRegularTools::IsNumber, "IsNumber", "-1", false},
    {QZRegularTools::IsNumber, "IsNumber", FW FW FW, false},

    {QZRegularTools::IsPostalcode, "IsPostalcode", "518000", true},
    {QZRegularTools::IsPostalcode, "IsPostalcode", FW FW FW FW FW FW, true},
    {QZRegularTools::IsPostalcode, "IsPostalcode", "51800", false},
    {QZRegularTools::IsPostalcode, "IsPostalcode", "5180000", false},

    {QZRegularTools::IsEmail, "IsEmail", "user@example.com", true},
    {QZRegularTools::IsEmail, "IsEmail", "mail: a_b@c.d and more", true},
    {QZRegularTools::IsEmail, "IsEmail", "用户@例子.中国", true},
    {QZRegularTools::IsEmail, "IsEmail", "user@example", false},
    {QZRegularTools::IsEmail, "IsEmail", "user@example.", false},
    {QZRegularTools::IsEmail, "IsEmail", "@example.com", false},
    {QZRegularTools::IsEmail, "IsEmail", "a-b@c.d", true},  // "b@c.d" is found inside
    {QZRegularTools::IsEmail, "IsEmail", "a@b..c", false},
    {QZRegularTools::IsEmail, "IsEmail", "a@.b x@y", false},
    {QZRegularTools::IsEmail, "IsEmail", "a@b@c.d", true},
    {QZRegularTools::IsEmail, "IsEmail", "a@b.c.d", true},
};

TEST(QZRegularToolsTest, Patterns) {
  for (const auto& c : kCases) {
    EXPECT_EQ(c.test(c.text), c.expected) << c.name << "(\"" << c.text << "\")";
  }
}

TEST(QZRegularToolsTest, LongInputsGetTheirAnswer) {
  // Texts on which a backtracking search of the patterns would run for minutes or hit the match
  // limit.
  const std::string a(100000, 'a');
  EXPECT_FALSE(QZRegularTools::IsEmail(a + "@" + a + "."));
  EXPECT_TRUE(QZRegularTools::IsEmail(a + "@" + a + ".c"));
  EXPECT_TRUE(QZRegularTools::IsHandset(std::string(100000, '1') + std::string(100000, '3')));
  EXPECT_FALSE(QZRegularTools::IsIDcard(std::string(100000, '5')));
  EXPECT_FALSE(QZRegularTools::IsNumber(std::string(100000, '5') + "x"));
}

TEST(QZRegularToolsTest, InvalidUtf8IsSearchedNotRejected) {
  EXPECT_TRUE(QZRegularTools::IsEmail("\xFF a@b.c"));
  EXPECT_FALSE(QZRegularTools::IsNumber("12\xFF"));
}

}  // namespace
}  // namespace Tools
