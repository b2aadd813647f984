#include "foundation/composite_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw FormatException(what); }

// A decimal value 0.d1d2d3... x 10^exp, digits without leading or trailing zeros (none: zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  int exp = 0;

  bool IsZero() const { return digits.empty(); }
  void Trim() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      digits.clear();
      exp = 0;
    } else if (lead > 0) {
      digits.erase(0, lead);
      exp -= static_cast<int>(lead);
    }
  }
  // Keeps `decimals` digits after the point, rounding half away from zero.
  void Round(int decimals) {
    if (IsZero()) return;
    long keep = static_cast<long>(exp) + decimals;
    if (keep >= static_cast<long>(digits.size())) return;
    if (keep < 0) {
      digits.clear();
      exp = 0;
      return;
    }
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++exp;
      } else {
        ++digits[i - 1];
      }
    }
    Trim();
  }
  // The digits before the point ("" for none).
  std::string IntegerDigits() const {
    if (exp <= 0 || IsZero()) return {};
    std::string s = digits.substr(0, static_cast<std::size_t>(exp));
    s.resize(static_cast<std::size_t>(exp), '0');
    return s;
  }
  // Digit number i (0-based) after the point.
  char FractionDigit(int i) const {
    long at = static_cast<long>(exp) + i;
    if (at < 0 || at >= static_cast<long>(digits.size())) return '0';
    return digits[static_cast<std::size_t>(at)];
  }
  // Significant digits after the point.
  int FractionLength() const {
    long n = static_cast<long>(digits.size()) - exp;
    return n > 0 ? static_cast<int>(n) : 0;
  }
};

Decimal FromInteger(std::int64_t v) {
  Decimal d;
  d.negative = v < 0;
  std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  d.digits = std::to_string(magnitude);
  d.exp = static_cast<int>(d.digits.size());
  d.Trim();
  return d;
}

// The value's 15 significant digits, as the texts made elsewhere round them.
Decimal FromDouble(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0.0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // d.dddddddddddddde+XX
  std::string_view s(buf);
  std::size_t e = s.find('e');
  d.digits.push_back(s[0]);
  d.digits.append(s.substr(2, e - 2));
  d.exp = std::atoi(buf + e + 1) + 1;
  d.Trim();
  return d;
}

std::string Group(const std::string& intDigits) {
  std::string out;
  std::size_t n = intDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(intDigits[i]);
  }
  return out;
}

// The default text of a double: shortest round trip, exponent form from 10^15 and below 10^-4.
std::string DefaultText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0.0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  std::size_t e = s.find('e');
  std::string digits(1, s[0]);
  if (e > 2) digits.append(s.substr(2, e - 2));
  int exp10 = std::atoi(std::string(s.substr(e + 1)).c_str());
  std::string out = v < 0 ? "-" : "";
  if (exp10 >= 15 || exp10 < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exp10 < 0 ? "E-" : "E+";
    std::string ex = std::to_string(std::abs(exp10));
    if (ex.size() < 2) ex.insert(0, "0");
    return out + ex;
  }
  if (exp10 < 0) return out + "0." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
  std::size_t intLen = static_cast<std::size_t>(exp10) + 1;
  if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
  return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

bool IsStandard(std::string_view f) {
  if (f.empty() || f.size() > 3) return false;
  if (!((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z'))) return false;
  for (std::size_t i = 1; i < f.size(); ++i)
    if (f[i] < '0' || f[i] > '9') return false;
  return true;
}

std::string Quoted(std::string_view f) { return "\"" + std::string(f) + "\""; }

std::string Standard(const Decimal& value, std::optional<std::uint64_t> rawInteger, std::string_view f) {
  char letter = f[0];
  int precision = f.size() > 1 ? std::atoi(std::string(f.substr(1)).c_str()) : -1;
  switch (letter) {
    case 'D':
    case 'd': {
      if (!rawInteger) Bad("format " + Quoted(f) + " is for integers only");
      std::string s = value.IntegerDigits();
      if (s.empty()) s = "0";
      if (precision > static_cast<int>(s.size())) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
      return (value.negative && !value.IsZero() ? "-" : "") + s;
    }
    case 'X':
    case 'x': {
      if (!rawInteger) Bad("format " + Quoted(f) + " is for integers only");
      static const char* kUpper = "0123456789ABCDEF";
      static const char* kLower = "0123456789abcdef";
      const char* set = letter == 'X' ? kUpper : kLower;
      std::string s;
      std::uint64_t u = *rawInteger;
      do {
        s.insert(s.begin(), set[u & 15]);
        u >>= 4;
      } while (u != 0);
      if (precision > static_cast<int>(s.size())) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
      return s;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      int decimals = precision < 0 ? 2 : precision;
      Decimal d = value;
      d.Round(decimals);
      std::string ip = d.IntegerDigits();
      if (ip.empty()) ip = "0";
      if (letter == 'N' || letter == 'n') ip = Group(ip);
      std::string out = (d.negative && !d.IsZero() ? "-" : "") + ip;
      if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(d.FractionDigit(i));
      }
      return out;
    }
    default:
      Bad("unknown numeric format " + Quoted(f));
  }
}

// Splits a custom format into its ";" sections (quotes and escapes respected).
std::vector<std::string_view> Sections(std::string_view f) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '\\') {
      if (i + 1 >= f.size()) Bad("numeric format " + Quoted(f) + " ends with a backslash");
      ++i;
    } else if (c == '\'' || c == '"') {
      std::size_t close = f.find(c, i + 1);
      if (close == std::string_view::npos) Bad("numeric format " + Quoted(f) + " has an unterminated quote");
      i = close;
    } else if (c == ';') {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(f.substr(start));
  return out;
}

// What a custom section asks for.
struct Layout {
  int intPlaceholders = 0;
  int minInt = 0;         // placeholders from the first "0" to the point
  int fracPlaceholders = 0;
  int minFrac = 0;        // up to the last "0" after the point
  bool grouping = false;
  int scale = 0;          // power of ten applied to the value
};

// Length of the UTF-8 sequence that starts with byte c.
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

Layout Analyse(std::string_view s, std::string_view whole) {
  Layout l;
  bool point = false;
  int firstZero = -1;
  int pendingCommas = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    switch (c) {
      case '0':
      case '#':
        if (!point) {
          if (pendingCommas > 0) l.grouping = true;
          pendingCommas = 0;
          if (c == '0' && firstZero < 0) firstZero = l.intPlaceholders;
          ++l.intPlaceholders;
        } else {
          ++l.fracPlaceholders;
          if (c == '0') l.minFrac = l.fracPlaceholders;
        }
        break;
      case '.':
        if (!point) {
          l.scale -= 3 * pendingCommas;
          pendingCommas = 0;
          point = true;
        }
        break;
      case ',':
        if (!point && l.intPlaceholders > 0) ++pendingCommas;
        break;
      case '%':
        l.scale += 2;
        break;
      case 'E':
      case 'e':
        if (i + 1 < s.size() && (s[i + 1] == '0' || s[i + 1] == '+' || s[i + 1] == '-'))
          Bad("numeric format " + Quoted(whole) + ": exponent notation is not supported");
        break;
      case '\\':
        ++i;
        break;
      case '\'':
      case '"':
        i = s.find(c, i + 1);
        break;
      default:
        break;
    }
  }
  if (!point) l.scale -= 3 * pendingCommas;
  l.minInt = firstZero < 0 ? 0 : l.intPlaceholders - firstZero;
  return l;
}

std::string Render(std::string_view s, const Layout& l, const Decimal& d, bool sign) {
  std::string intDigits = d.IntegerDigits();
  if (static_cast<int>(intDigits.size()) < l.minInt)
    intDigits.insert(0, static_cast<std::size_t>(l.minInt) - intDigits.size(), '0');
  int shownFrac = std::max(l.minFrac, std::min(d.FractionLength(), l.fracPlaceholders));
  const int n = static_cast<int>(intDigits.size());
  std::string out = sign ? "-" : "";
  bool point = false;
  int k = 0;     // integer placeholder index
  int frac = 0;  // fraction placeholder index
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    switch (c) {
      case '0':
      case '#':
        if (!point) {
          if (l.grouping) {
            if (k == 0) out += Group(intDigits);
          } else {
            if (k == 0 && n > l.intPlaceholders) out.append(intDigits, 0, static_cast<std::size_t>(n - l.intPlaceholders));
            int at = n - l.intPlaceholders + k;
            if (at >= 0) out.push_back(intDigits[static_cast<std::size_t>(at)]);
          }
          ++k;
        } else {
          if (frac < shownFrac) out.push_back(d.FractionDigit(frac));
          ++frac;
        }
        break;
      case '.':
        if (!point) {
          point = true;
          if (l.intPlaceholders == 0 && !intDigits.empty()) out += intDigits;
          if (shownFrac > 0) out.push_back('.');
        }
        break;
      case ',':
        break;
      case '\\': {
        std::size_t len = SequenceLength(static_cast<unsigned char>(s[i + 1]));
        out.append(s.substr(i + 1, len));
        i += len;
        break;
      }
      case '\'':
      case '"': {
        std::size_t close = s.find(c, i + 1);
        out.append(s.substr(i + 1, close - i - 1));
        i = close;
        break;
      }
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string Custom(Decimal value, std::string_view f) {
  std::vector<std::string_view> sections = Sections(f);
  std::string_view section = sections[0];
  bool sign = value.negative;
  if (value.negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    sign = false;
  }
  Layout l = Analyse(section, f);
  Decimal d = value;
  d.exp += l.scale;
  d.Round(l.fracPlaceholders);
  if (d.IsZero()) {
    sign = false;
    if (sections.size() >= 3 && !sections[2].empty()) {
      section = sections[2];
      l = Analyse(section, f);
    }
  }
  return Render(section, l, d, sign);
}

std::string Number(const Decimal& value, std::optional<std::uint64_t> rawInteger, std::string_view f) {
  if (IsStandard(f)) return Standard(value, rawInteger, f);
  return Custom(value, f);
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

struct ArgText {
  std::string_view format;
  std::string operator()(std::int64_t v) const { return CompositeFormat::FormatNumber(v, format); }
  std::string operator()(double v) const { return CompositeFormat::FormatNumber(v, format); }
  std::string operator()(const std::string& v) const { return v; }
  std::string operator()(bool v) const { return v ? "True" : "False"; }
};

}  // namespace

std::string CompositeFormat::FormatNumber(std::int64_t value, std::string_view format) {
  if (format.empty()) return std::to_string(value);
  return Number(FromInteger(value), static_cast<std::uint64_t>(value), format);
}

std::string CompositeFormat::FormatNumber(double value, std::string_view format) {
  if (format.empty() || !std::isfinite(value)) return DefaultText(value);
  return Number(FromDouble(value), std::nullopt, format);
}

std::string CompositeFormat::Format(std::string_view format, std::span<const Arg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  const std::size_t n = format.size();
  std::size_t i = 0;
  auto where = [&](std::size_t at) { return " in " + Quoted(format) + " at position " + std::to_string(at); };
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      Bad("unmatched '}'" + where(i));
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    const std::size_t itemStart = i++;
    auto skipBlanks = [&] {
      while (i < n && format[i] == ' ') ++i;
    };
    std::size_t index = 0;
    std::size_t digits = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      if (++digits > 6) Bad("argument index too large" + where(itemStart));
      index = index * 10 + static_cast<std::size_t>(format[i++] - '0');
    }
    if (digits == 0) Bad("format item without an argument index" + where(itemStart));
    skipBlanks();
    long alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      skipBlanks();
      bool left = i < n && format[i] == '-';
      if (left) ++i;
      std::size_t alignDigits = 0;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        if (++alignDigits > 6) Bad("alignment too large" + where(itemStart));
        alignment = alignment * 10 + (format[i++] - '0');
      }
      if (alignDigits == 0) Bad("format item with an empty alignment" + where(itemStart));
      if (left) alignment = -alignment;
      skipBlanks();
    }
    std::string_view itemFormat;
    if (i < n && format[i] == ':') {
      std::size_t start = ++i;
      while (i < n && format[i] != '}') {
        if (format[i] == '{') Bad("'{' inside the format of an item" + where(i));
        ++i;
      }
      itemFormat = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') Bad("unterminated format item" + where(itemStart));
    ++i;
    if (index >= args.size())
      Bad("format item {" + std::to_string(index) + "}" + where(itemStart) + " names argument " + std::to_string(index) +
          " of " + std::to_string(args.size()));
    std::string text = std::visit(ArgText{itemFormat}, args[index]);
    std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    std::size_t len = CodePoints(text);
    if (len < width) {
      if (alignment > 0) out.append(width - len, ' ');
      out += text;
      if (alignment < 0) out.append(width - len, ' ');
    } else {
      out += text;
    }
  }
  return out;
}

}  // namespace Tools
