// Tools::DateTimeFormat: a calendar date and time of day written with a date-time format
// ("HH:mm:ss", "yyyy-MM-dd"), in the invariant culture (English names, ":" and "/").
//
// Custom specifiers: y (year % 100), yy (two digits), yyy... (at least that many digits); M, MM,
// MMM (Jan), MMMM (January); d, dd, ddd (Mon), dddd (Monday); h, hh (1..12); H, HH (0..23); m, mm;
// s, ss; f..fffffff (fraction digits), F..FFFFFFF (the same without trailing zeros; with none
// left, a "." right before them is dropped too); t (A/P), tt (AM/PM); z, zz, zzz (offset from UTC:
// +8, +08, +08:00); K (+08:00, "Z" for UTC); g (A.D.); ":" and "/"; "..." and '...' literal
// text; \c one literal character; %c a single specifier on its own. Other characters are
// written as they are. A single letter is a standard format: d (MM/dd/yyyy), D (dddd, dd MMMM
// yyyy), f, F, g, G (MM/dd/yyyy HH:mm:ss), M/m (MMMM dd), O/o (round trip), s (sortable), t
// (HH:mm), T (HH:mm:ss), Y/y (yyyy MMMM); "" is G.
//
// Errors: FormatException for more than 7 fraction letters, an unterminated quote, a trailing
// "\" or "%", or a standard letter not listed. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/format_exception.h"

namespace Tools {

struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int ticks = 0;  // 100-nanosecond units within the second, 0..9,999,999
  // Minutes east of UTC for a local time; none for a time of no stated zone (z counts it as
  // +00:00, K writes nothing). `utc` marks a UTC time (K writes "Z").
  std::optional<int> utcOffsetMinutes;
  bool utc = false;

  // The system clock as local time, with its offset.
  static DateTime Now();
};

class DateTimeFormat {
 public:
  // Throws std::invalid_argument for a date or time outside the calendar.
  static std::string Format(const DateTime& value, std::string_view format);
};

}  // namespace Tools
