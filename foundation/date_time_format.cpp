#include "foundation/date_time_format.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Tools {

namespace {

[[noreturn]] void Bad(std::string_view format, const std::string& what) {
  throw FormatException("date-time format \"" + std::string(format) + "\": " + what);
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDaysIn[m - 1];
}

// 0 = Sunday.
int DayOfWeek(int y, int m, int d) {
  // Days from 1970-01-01 (Howard Hinnant's days_from_civil), then 1970-01-01 was a Thursday.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = era * 146097 + doe - 719468;
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string Padded(long v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

std::string Offset(const DateTime& t, int letters) {
  int off = t.utcOffsetMinutes.value_or(0);
  std::string sign = off < 0 ? "-" : "+";
  int a = off < 0 ? -off : off;
  if (letters == 1) return sign + std::to_string(a / 60);
  if (letters == 2) return sign + Padded(a / 60, 2);
  return sign + Padded(a / 60, 2) + ":" + Padded(a % 60, 2);
}

std::string_view Standard(char c, std::string_view format) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm': return "MMMM dd";
    case 'O':
    case 'o': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'Y':
    case 'y': return "yyyy MMMM";
    default: Bad(format, "unknown standard format");
  }
}

void Validate(const DateTime& t) {
  bool ok = t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
            t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
            t.second >= 0 && t.second < 60 && t.ticks >= 0 && t.ticks < 10000000;
  if (!ok) throw std::invalid_argument("DateTimeFormat: the date or time is outside the calendar");
}

}  // namespace

DateTime DateTime::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  auto sub = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds(1);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
  t.ticks = static_cast<int>((sub.count() + 1000000000) % 1000000000 / 100);
  t.utcOffsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
  return t;
}

std::string DateTimeFormat::Format(const DateTime& t, std::string_view format) {
  Validate(t);
  std::string_view f = format;
  if (f.empty()) f = "G";
  if (f.size() == 1) f = Standard(f[0], format);
  std::string out;
  const std::size_t n = f.size();
  for (std::size_t i = 0; i < n;) {
    char c = f[i];
    std::size_t run = 1;
    while (i + run < n && f[i + run] == c) ++run;
    const int k = static_cast<int>(run);
    switch (c) {
      case 'y':
        out += k == 1 ? std::to_string(t.year % 100) : Padded(k == 2 ? t.year % 100 : t.year, k);
        break;
      case 'M':
        if (k <= 2) out += Padded(t.month, k);
        else if (k == 3) out += std::string(kMonths[t.month - 1], 3);
        else out += kMonths[t.month - 1];
        break;
      case 'd':
        if (k <= 2) out += Padded(t.day, k);
        else if (k == 3) out += std::string(kDays[DayOfWeek(t.year, t.month, t.day)], 3);
        else out += kDays[DayOfWeek(t.year, t.month, t.day)];
        break;
      case 'h': out += Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, k >= 2 ? 2 : 1); break;
      case 'H': out += Padded(t.hour, k >= 2 ? 2 : 1); break;
      case 'm': out += Padded(t.minute, k >= 2 ? 2 : 1); break;
      case 's': out += Padded(t.second, k >= 2 ? 2 : 1); break;
      case 'f':
      case 'F': {
        if (k > 7) Bad(format, "more than 7 fraction letters");
        std::string digits = Padded(t.ticks, 7).substr(0, static_cast<std::size_t>(k));
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          if (digits.empty() && !out.empty() && out.back() == '.' && i > 0 && f[i - 1] == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't': out += k == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM"); break;
      case 'z': out += Offset(t, k >= 3 ? 3 : k); break;
      case 'K':
        for (int j = 0; j < k; ++j) out += t.utc ? "Z" : (t.utcOffsetMinutes ? Offset(t, 3) : "");
        break;
      case 'g': out += "A.D."; break;
      case ':': out.append(run, ':'); break;
      case '/': out.append(run, '/'); break;
      case '\'':
      case '"': {
        std::size_t close = f.find(c, i + 1);
        if (close == std::string_view::npos) Bad(format, "unterminated quote");
        out.append(f.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= n) Bad(format, "ends with a backslash");
        out.push_back(f[i + 1]);
        i += 2;
        while (i < n && (static_cast<unsigned char>(f[i]) & 0xC0) == 0x80) out.push_back(f[i++]);
        continue;
      case '%':
        if (i + 1 >= n || f[i + 1] == '%') Bad(format, "'%' without a specifier after it");
        i += 1;  // the next letter is read as a specifier on its own
        continue;
      default:
        out.append(run, c);
    }
    i += run;
  }
  return out;
}

}  // namespace Tools
