#include "foundation/composite_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Tools {
namespace {

using Arg = CompositeFormat::Arg;

struct ItemCase {
  const char* format;
  std::vector<Arg> args;
  const char* text;
};

TEST(CompositeFormat, ItemsIndexesAlignmentAndBraces) {
  const ItemCase cases[] = {
      {"", {}, ""},
      {"plain", {}, "plain"},
      {"{0}:{1:00}", {Arg{std::int64_t{7}}, Arg{std::int64_t{5}}}, "7:05"},
      {"{1}{0}{1}", {Arg{std::string("a")}, Arg{std::string("b")}}, "bab"},
      {"{0}&report={1}", {Arg{std::string("http://h/?a=1")}, Arg{std::string("eyJ9")}}, "http://h/?a=1&report=eyJ9"},
      {"{{{0}}}", {Arg{std::int64_t{3}}}, "{3}"},
      {"}}{{", {}, "}{"},
      {"[{0,5}]", {Arg{std::int64_t{42}}}, "[   42]"},
      {"[{0,-5}]", {Arg{std::int64_t{42}}}, "[42   ]"},
      {"[{0, 4:00}]", {Arg{std::int64_t{7}}}, "[  07]"},
      {"[{0,2}]", {Arg{std::string("long")}}, "[long]"},
      {"[{0,3}]", {Arg{std::string("中文")}}, "[ 中文]"},  // code points, not bytes
      {"{0 }", {Arg{std::int64_t{1}}}, "1"},
      {"{0:00}", {Arg{std::string("5")}}, "5"},  // texts ignore the format
      {"{0}/{1}", {Arg{true}, Arg{false}}, "True/False"},
      {"{0}", {Arg{1.5}}, "1.5"},
      {"{0:0.##}亿", {Arg{1.23456789}}, "1.23亿"},
      {"{0:}", {Arg{std::int64_t{9}}}, "9"},
      {"{0}-{1}", {Arg{"literal"}, Arg{3}}, "literal-3"},  // a C string is text, not a boolean
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(CompositeFormat::Format(c.format, std::span<const Arg>(c.args)), c.text);
  }
}

TEST(CompositeFormat, BadFormatStringsAreFormatErrors) {
  const char* bad[] = {"{",    "}",      "{0",     "a}b",   "{x}",    "{}",     "{-1}",     "{0,}",
                       "{0,x}", "{0:{}}", "{0} {2}", "{0:0\\}", "{0:'0}", "{9999999}", "{0,9999999}"};
  for (const char* f : bad) {
    SCOPED_TRACE(f);
    EXPECT_THROW(CompositeFormat::Format(f, {Arg{std::int64_t{1}}, Arg{std::int64_t{2}}}), FormatException);
  }
  try {
    CompositeFormat::Format("a {2} b", {Arg{std::int64_t{1}}});
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "format item {2} in \"a {2} b\" at position 2 names argument 2 of 1");
  }
}

struct NumberCase {
  double value;
  const char* format;
  const char* text;
};

TEST(CompositeFormat, CustomNumericFormatsOfFloatingPoint) {
  const NumberCase cases[] = {
      {1.5, "0.##", "1.5"},
      {2.0, "0.##", "2"},
      {1.234, "0.##", "1.23"},
      {1.235, "0.##", "1.24"},     // half away from zero
      {-1.235, "0.##", "-1.24"},
      {1.005, "0.00", "1.01"},     // on 15 significant digits: 1.00500000000000
      {0.125, "0.00", "0.13"},
      {0.5, "0", "1"},
      {2.5, "0", "3"},
      {-0.4, "0", "0"},            // rounds to zero: no sign
      {0.5, "#.##", ".5"},
      {0.0, "#", ""},
      {12.5, ".00", "12.50"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234567.0, "0,,", "1"},
      {1234567.0, "#,##0,", "1,235"},
      {0.256, "0.0%", "25.6%"},
      {5.0, "00", "05"},
      {123.0, "00", "123"},
      {-5.0, "0;(0)", "(5)"},
      {0.0, "0;(0);zero", "zero"},
      {0.001, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
      {-5.0, "0;;zero", "-5"},             // an empty section falls back to the first
      {42.0, "'#'0", "#42"},
      {42.0, "\\#0\\%", "#42%"},
      {42.0, "\"n=\"0", "n=42"},
      {7.0, "第0名", "第7名"},
      {9.999, "0.00", "10.00"},
      {99.5, "0", "100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
    EXPECT_EQ(CompositeFormat::FormatNumber(c.value, c.format), c.text);
  }
}

struct IntegerCase {
  std::int64_t value;
  const char* format;
  const char* text;
};

TEST(CompositeFormat, IntegersWithCustomAndStandardFormats) {
  const IntegerCase cases[] = {
      {5, "00", "05"},
      {0, "00", "00"},
      {-5, "00", "-05"},
      {100, "00", "100"},
      {1234, "#,#", "1,234"},
      {-1234567, "#,##0", "-1,234,567"},
      {std::numeric_limits<std::int64_t>::min(), "0", "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
      {12345678, "00-00-00-00", "12-34-56-78"},
      {123, "0000-00", "0001-23"},
      {7, "D3", "007"},
      {-7, "d3", "-007"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {-1, "X", "FFFFFFFFFFFFFFFF"},
      {1234567, "N0", "1,234,567"},
      {1234567, "N", "1,234,567.00"},
      {3, "F1", "3.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
    EXPECT_EQ(CompositeFormat::FormatNumber(c.value, c.format), c.text);
  }
}

TEST(CompositeFormat, DefaultTextOfFloatingPoint) {
  const NumberCase cases[] = {
      {0.0, "", "0"},
      {-0.0, "", "0"},
      {1.5, "", "1.5"},
      {0.1, "", "0.1"},
      {100.0, "", "100"},
      {123456789012345.0, "", "123456789012345"},
      {1e15, "", "1E+15"},
      {1.2345678901234568e17, "", "1.2345678901234568E+17"},
      {0.0001, "", "0.0001"},
      {0.00001, "", "1E-05"},
      {-2.5e-7, "", "-2.5E-07"},
      {std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
      {std::numeric_limits<double>::infinity(), "", "Infinity"},
      {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
      {2.345, "F2", "2.35"},
      {1234.5, "N1", "1,234.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CompositeFormat::FormatNumber(c.value, c.format), c.text);
  }
}

TEST(CompositeFormat, BadNumericFormatsAreFormatErrors) {
  const char* badForDouble[] = {"D2", "X", "E2", "C", "P1", "0.0E+0", "0e0", "'0", "0\\", "\"a"};
  for (const char* f : badForDouble) {
    SCOPED_TRACE(f);
    EXPECT_THROW(CompositeFormat::FormatNumber(1.5, f), FormatException);
  }
  EXPECT_THROW(CompositeFormat::Format("{0:Q}", {Arg{std::int64_t{1}}}), FormatException);
}

}  // namespace
}  // namespace Tools
