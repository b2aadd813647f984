// Tools::CompositeFormat: the composite format of the scripts' and servers' texts ("{0}:{1:00}").
//
// A format item is {index[,alignment][:format]}: the argument `index` (0-based) written with
// `format`, then padded with blanks to |alignment| code points (right-aligned when positive,
// left-aligned when negative). "{{" and "}}" write one brace. Numbers take the numeric formats
// below; texts and booleans ("True"/"False") ignore `format`.
//
// Numeric formats (invariant culture: "." and ","):
// - none: integers in decimal; floating point as the shortest text that reads back to the same
//   value, in exponent form ("1E+15", "1E-05") from 10^15 and below 10^-4, "NaN", "Infinity".
// - standard, a letter and an optional precision 0..99: D (integer digits, at least the
//   precision), F (fixed decimals, 2 by default), N (as F with groups of three), X/x (hex digits
//   of an integer, at least the precision). Any other letter is refused.
// - custom: "0" (a digit, zero when there is none), "#" (a digit when there is one), "." (the
//   first one: the decimal point, written only when decimals follow), "," (between digit
//   placeholders: groups of three; right before the point or at the end: divide by 1000), "%"
//   (times 100), "..." / '...' and \c (literal text), ";" (sections: positive;negative;zero).
//   "0.##" gives 1.5 for 1.5 and 2 for 2; "00" gives 05 for 5 and 100 for 100.
// Rounding is half away from zero, on a floating-point value's 15 significant digits (so 1.005
// with "0.00" gives 1.01, as the texts the scripts compare were made). A value that rounds to
// zero is written without a sign.
//
// Errors: FormatException for an unmatched brace, an index past the arguments, a bad alignment,
// an unknown standard letter, an exponent in a custom format (not supported), an unterminated
// quote or a trailing backslash. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/format_exception.h"

namespace Tools {

class CompositeFormat {
 public:
  using Arg = std::variant<std::int64_t, double, std::string, bool>;

  static std::string Format(std::string_view format, std::span<const Arg> args);
  static std::string Format(std::string_view format, std::initializer_list<Arg> args) {
    return Format(format, std::span<const Arg>(args.begin(), args.size()));
  }

  // One value with a numeric format ("" is the plain text of the value).
  static std::string FormatNumber(std::int64_t value, std::string_view format);
  static std::string FormatNumber(double value, std::string_view format);
};

}  // namespace Tools
