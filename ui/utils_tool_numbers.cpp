// The number texts of UtilsTool: money tiers, short counts, whole units, grouping, numerals.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "storage/text_encoding.h"
#include "ui/utils_tool.h"

namespace {

// |v| without overflow (the most negative value included).
std::uint64_t Magnitude(std::int64_t v) {
  // Unsigned subtraction wraps modulo 2^64, so the minimum gives 9223372036854775808, whereas
  // negating it as a signed value would overflow.
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// `hundredths` / 100 with at most two decimals, trailing zeros and a bare point dropped ("0.##").
std::string TwoDecimalsTrimmed(std::uint64_t hundredths) {
  std::string s = std::to_string(hundredths / 100);
  const unsigned frac = static_cast<unsigned>(hundredths % 100);
  // Whole amounts get no point at all: 1200 hundredths give "12".
  if (frac == 0) return s;
  s += '.';
  // The tenths digit is written even when it is 0, because hundredths follow it: 105 gives "1.05".
  // Only a zero in the last place is dropped, so 150 gives "1.5".
  s += static_cast<char>('0' + frac / 10);
  if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
  return s;
}

// The money tiers on a non-negative amount.
std::string MoneyOfMagnitude(std::uint64_t v) {
  if (v < 10'000) return std::to_string(v);
  // Dividing by 100 leaves hundredths of 万 and cuts the rest: 19999 becomes 199 and reads "1.99万",
  // never "2万". The 亿 tier below does the same with 1'000'000.
  if (v < 1'000'000) return TwoDecimalsTrimmed(v / 100) + "万";
  if (v < 100'000'000) return std::to_string(v / 10'000) + "万";
  if (v < 10'000'000'000) return TwoDecimalsTrimmed(v / 1'000'000) + "亿";
  return std::to_string(v / 100'000'000) + "亿";
}

// Replaces matches from left to right without looking again at text already written. `from` must
// not be empty: an empty match would leave `start` where it was and the loop would not end.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t pos = s.find(from); pos != std::string_view::npos; pos = s.find(from, start)) {
    out.append(s.substr(start, pos - start)).append(to);
    start = pos + from.size();
  }
  return out.append(s.substr(start));
}

// v / divisor with exactly two decimals, rounded half away from zero ("f2").
std::string FixedTwo(std::uint64_t v, std::uint64_t divisor) {
  const std::uint64_t whole = v / divisor;
  const std::uint64_t scaled = (v % divisor) * 100;  // below 100 x divisor: no overflow
  std::uint64_t hundredths = scaled / divisor;
  // Compares twice the remainder with the divisor, which keeps the rounding in whole numbers. For
  // 11250 / 10000, scaled is 125000 and hundredths 12; the remainder 5000 doubled reaches 10000,
  // so the result is 1.13.
  if ((scaled % divisor) * 2 >= divisor) ++hundredths;
  // Rounding can bring `hundredths` to 100, so it is added to the whole part before the split.
  // 19999 / 10000 gives 1 x 100 + 100 = 200, written "2.00".
  const std::uint64_t total = whole * 100 + hundredths;
  const unsigned frac = static_cast<unsigned>(total % 100);
  return std::to_string(total / 100) + "." + static_cast<char>('0' + frac / 10) + static_cast<char>('0' + frac % 10);
}

// Takes one character per element, so a multi-byte character counts once and stays in one piece.
std::string Group(const std::vector<std::string>& chars) {
  std::string out;
  const std::size_t n = chars.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in where the characters still to come are a multiple of three. The test on i
    // keeps it off the front: six digits would otherwise start with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += chars[i];
  }
  return out;
}

// Indexed by the digit itself.
constexpr std::array<const char*, 10> kCapitalDigits = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
// Unit of position p (1 = ones) at index p - 1.
constexpr std::array<const char*, 13> kCapitalUnits = {"", "拾", "佰", "仟", "万", "拾", "佰",
                                                       "仟", "亿", "拾", "佰", "仟", "万"};
// Differs from kCapitalDigits only at 2, which is 貳 here and 贰 there.
constexpr std::array<const char*, 10> kTraditionalDigits = {"零", "壹", "貳", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};

}  // namespace

std::string UtilsTool::GetMoneyStringByLong(std::int64_t value) {
  // Negative amounts skip the tiers and keep all their digits: -50000 stays "-50000". The symbol
  // form below shortens them to "-5万".
  if (value < 0) return std::to_string(value);
  return MoneyOfMagnitude(static_cast<std::uint64_t>(value));
}

std::string UtilsTool::GetMoneyStringByLongWithSymbol(std::int64_t value) {
  if (value < 0) return "-" + MoneyOfMagnitude(Magnitude(value));
  return GetMoneyStringByLong(value);
}

std::string UtilsTool::GetMoneyStringByLongPic(std::int64_t value, bool withSymbol) {
  std::string text;
  // Zero takes no plus sign, so it falls through to the next branch.
  if (withSymbol && value >= 1) {
    text = "+" + GetMoneyStringByLongWithSymbol(value);
  } else if (value >= 0 || !withSymbol) {
    // Also takes negative amounts when no symbol is asked for, and these come back as plain
    // digits.
    text = GetMoneyStringByLong(value);
  } else {
    text = GetMoneyStringByLongWithSymbol(value);
  }
  // A money text carries at most one tier unit, so one replacement is enough. Texts without a
  // unit, such as "9999", pass through unchanged.
  if (text.find("万") != std::string::npos) {
    text = ReplaceAll(text, "万", ":");
  } else if (text.find("亿") != std::string::npos) {
    text = ReplaceAll(text, "亿", ";");
  }
  return text;
}

std::string UtilsTool::ShortNumString(std::int64_t BigNum) {
  // The comparisons are strict, so an exact threshold belongs to the tier below: 100'000'000 reads
  // "10.00千万" and 10'000 stays "10000". Negative numbers pass every test and come out as plain
  // digits, which also makes the casts to unsigned exact.
  if (BigNum > 100'000'000) return FixedTwo(static_cast<std::uint64_t>(BigNum), 100'000'000) + "亿";
  if (BigNum > 10'000'000) return FixedTwo(static_cast<std::uint64_t>(BigNum), 10'000'000) + "千万";
  if (BigNum > 10'000) return FixedTwo(static_cast<std::uint64_t>(BigNum), 10'000) + "万";
  return std::to_string(BigNum);
}

// Starts at the largest unit not above the number and goes down to the first one that divides it
// exactly. 1'200'000 starts at 百万, leaves a remainder there, and ends as "12十万". If no unit
// divides it, the plain digits are returned.
std::string UtilsTool::IntegerNumString(std::int64_t BigNum, std::int64_t minNum) {
  struct Unit {
    std::int64_t value;
    const char* text;
  };
  static constexpr std::array<Unit, 7> kUnits = {{{100'000'000, "亿"},
                                                  {10'000'000, "千万"},
                                                  {1'000'000, "百万"},
                                                  {100'000, "十万"},
                                                  {10'000, "万"},
                                                  {1'000, "千"},
                                                  {100, "百"}}};
  std::size_t start = kUnits.size() - 1;  // 百 below 1,000
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    if (kUnits[i].value <= BigNum) {
      start = i;
      break;
    }
  }
  for (std::size_t i = start; i < kUnits.size(); ++i) {
    const Unit& u = kUnits[i];
    // The minimum does not depend on the unit, so a number at or below it is skipped for all units
    // and ends as plain digits.
    if (BigNum <= minNum || BigNum % u.value != 0) continue;
    if (u.value == 100 && BigNum < 100) continue;
    // The unit text already says ten, so the count of 1 is left out. Larger multiples keep theirs,
    // as in "3十万".
    if (BigNum == 100'000) return "十万";
    return std::to_string(BigNum / u.value) + u.text;
  }
  return std::to_string(BigNum);
}

std::string UtilsTool::GetMoneyAddSymbolString(std::int64_t money) {
  // The sign is kept out of the grouping, or it would count as a character and -123456 would read
  // "-,123,456".
  const std::string digits = std::to_string(Magnitude(money));
  std::vector<std::string> chars;
  for (char c : digits) chars.emplace_back(1, c);
  return (money < 0 ? "-" : "") + Group(chars);
}

std::string UtilsTool::GetMoneyAddSymbolString(std::string_view money) {
  std::vector<std::string> chars;
  for (std::size_t pos = 0; pos < money.size();) {
    const std::size_t begin = pos;
    // Next moves `pos` past one UTF-8 character, so the slice from `begin` holds all of its bytes.
    Tools::utf8::Next(money, pos);
    chars.emplace_back(money.substr(begin, pos - begin));
  }
  return Group(chars);
}

// Writes each non-zero digit with the unit of its position. A run of zeros becomes a single 零 once
// another non-zero digit follows, so trailing zeros leave no 零.
std::string UtilsTool::CmycurD(std::int64_t num) {
  if (num < 0) throw std::invalid_argument("CmycurD: negative amount " + std::to_string(num));
  if (num == 0) return "零";
  // This bound keeps the text to 13 digits, the length of kCapitalUnits; a longer one would index
  // past the table.
  if (num >= 10'000'000'000'000) return "溢出";
  const std::string digits = std::to_string(num);
  std::string out;
  // Zeros since the last non-zero digit. In 230005 three zeros pass before the 5, giving "贰拾叁万零伍".
  int zeros = 0;
  const int count = static_cast<int>(digits.size());
  for (int i = 0; i < count; ++i) {
    const int p = count - i;
    const int d = digits[static_cast<std::size_t>(i)] - '0';
    if (d != 0) {
      if (zeros > 0) out += "零";
      out += kCapitalDigits[static_cast<std::size_t>(d)];
      out += kCapitalUnits[static_cast<std::size_t>(p - 1)];
      zeros = 0;
      continue;
    }
    // A zero keeps the 亿 of its group, and the 万 of a group that has a digit above it.
    if (p == 9) out += "亿";
    // Three zeros just before position 5 mean that positions 8 to 6 are empty, so 万 is left out,
    // as in 100000001. In 100100000 the 1 at position 6 has reset the count, so 万 is written.
    if (p == 5 && zeros < 3) out += "万";
    ++zeros;
  }
  return out;
}

std::string UtilsTool::GetTraditionalChinses(std::int64_t value) {
  std::string out;
  for (char c : std::to_string(value)) {
    // Anything but a digit is skipped, which drops the minus sign.
    if (c >= '0' && c <= '9') out += kTraditionalDigits[static_cast<std::size_t>(c - '0')];
  }
  return out;
}
