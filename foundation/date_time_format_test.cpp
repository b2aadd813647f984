#include "foundation/date_time_format.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

namespace Tools {
namespace {

DateTime Sample() {
  DateTime t;
  t.year = 2027;
  t.month = 1;
  t.day = 3;  // a Sunday
  t.hour = 14;
  t.minute = 5;
  t.second = 9;
  t.ticks = 1230000;  // .123
  t.utcOffsetMinutes = 8 * 60;
  return t;
}

struct Case {
  const char* format;
  const char* text;
};

TEST(DateTimeFormat, CustomSpecifiers) {
  const Case cases[] = {
      {"HH:mm:ss", "14:05:09"},
      {"yyyy-MM-dd", "2027-01-03"},
      {"H:m:s", "14:5:9"},
      {"hh:mm tt", "02:05 PM"},
      {"h t", "2 P"},
      {"yy y yyy yyyyy", "27 27 2027 02027"},
      {"M MM MMM MMMM", "1 01 Jan January"},
      {"d dd ddd dddd", "3 03 Sun Sunday"},
      {"ss.fff", "09.123"},
      {"ss.f ff fffffff", "09.1 12 1230000"},
      {"ss.FFFF", "09.123"},
      {"z zz zzz K", "+8 +08 +08:00 +08:00"},
      {"yyyy/MM/dd", "2027/01/03"},
      {"'Day' d \"of\" MMMM", "Day 3 of January"},
      {"\\d\\a\\y d", "day 3"},
      {"%d", "3"},
      {"%H", "14"},
      {"yyyy年MM月dd日", "2027年01月03日"},
      {"g", "01/03/2027 14:05"},  // a single letter is a standard format
      {"T", "14:05:09"},
      {"d", "01/03/2027"},
      {"D", "Sunday, 03 January 2027"},
      {"s", "2027-01-03T14:05:09"},
      {"o", "2027-01-03T14:05:09.1230000+08:00"},
      {"", "01/03/2027 14:05:09"},
  };
  const DateTime t = Sample();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(DateTimeFormat::Format(t, c.format), c.text);
  }
}

TEST(DateTimeFormat, MidnightNoonFractionsAndZones) {
  DateTime t = Sample();
  t.hour = 0;
  t.ticks = 0;
  EXPECT_EQ(DateTimeFormat::Format(t, "hh tt"), "12 AM");
  EXPECT_EQ(DateTimeFormat::Format(t, "ss.FFF"), "09");  // nothing left: the point goes too
  t.hour = 12;
  EXPECT_EQ(DateTimeFormat::Format(t, "hh tt"), "12 PM");
  t.utcOffsetMinutes = -(5 * 60 + 30);
  EXPECT_EQ(DateTimeFormat::Format(t, "zzz z"), "-05:30 -5");
  t.utc = true;
  t.utcOffsetMinutes = 0;
  EXPECT_EQ(DateTimeFormat::Format(t, "%K"), "Z");
  t.utc = false;
  t.utcOffsetMinutes.reset();
  EXPECT_EQ(DateTimeFormat::Format(t, "[K]"), "[]");
  DateTime leap;
  leap.year = 2024;
  leap.month = 2;
  leap.day = 29;
  EXPECT_EQ(DateTimeFormat::Format(leap, "dddd yyyy-MM-dd"), "Thursday 2024-02-29");
}

TEST(DateTimeFormat, BadFormatsAndDatesAreErrors) {
  const char* bad[] = {"ffffffff", "'open", "HH\\", "%", "%%", "Q", "U", "r"};
  for (const char* f : bad) {
    SCOPED_TRACE(f);
    EXPECT_THROW(DateTimeFormat::Format(Sample(), f), FormatException);
  }
  DateTime t = Sample();
  t.month = 2;
  t.day = 30;
  EXPECT_THROW(DateTimeFormat::Format(t, "HH"), std::invalid_argument);
}

TEST(DateTimeFormat, NowIsALocalTimeWithItsOffset) {
  DateTime now = DateTime::Now();
  EXPECT_TRUE(now.utcOffsetMinutes.has_value());
  EXPECT_TRUE(std::regex_match(DateTimeFormat::Format(now, "HH:mm:ss"), std::regex(R"(\d\d:\d\d:\d\d)")));
}

}  // namespace
}  // namespace Tools
