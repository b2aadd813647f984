#include "storage/qz_regular_tools.h"

#include "storage/regex_pattern.h"

namespace Tools {
namespace {

// The form patterns with their classes spelled out: \d as \p{Nd}; \w as letters, decimal digits,
// connector punctuation and non-spacing marks.
#define QZ_D "\\p{Nd}"
#define QZ_W "[\\p{L}\\p{Nd}\\p{Pc}\\p{Mn}]"

const RegexPattern& Telephone() {
  static const RegexPattern p("^(" QZ_D "{3,4}-)?" QZ_D "{6,8}$");
  return p;
}
const RegexPattern& Handset() {
  static const RegexPattern p("^[1]+[3,5,8]+" QZ_D "{9}");
  return p;
}
const RegexPattern& IdCard() {
  static const RegexPattern p("(^" QZ_D "{18}$)|(^" QZ_D "{15}$)");
  return p;
}
const RegexPattern& Number() {
  static const RegexPattern p("^[0-9]*$");
  return p;
}
const RegexPattern& Postalcode() {
  static const RegexPattern p("^" QZ_D "{6}$");
  return p;
}
// "\w{1,}@\w{1,}\.\w{1,}" searched anywhere matches exactly when this does: one word character
// before "@" and one after the dot are enough, and the run before the dot cannot hold a dot, so it
// is taken whole. The literal form backtracks quadratically: a long text with "@" and no dot
// after it took minutes.
const RegexPattern& Email() {
  static const RegexPattern p(QZ_W "@" QZ_W "++\\." QZ_W);
  return p;
}

#undef QZ_D
#undef QZ_W

}  // namespace

bool QZRegularTools::IsTelephone(std::string_view s) { return Telephone().IsMatch(s); }
bool QZRegularTools::IsHandset(std::string_view s) { return Handset().IsMatch(s); }
bool QZRegularTools::IsIDcard(std::string_view s) { return IdCard().IsMatch(s); }
bool QZRegularTools::IsNumber(std::string_view s) { return Number().IsMatch(s); }
bool QZRegularTools::IsPostalcode(std::string_view s) { return Postalcode().IsMatch(s); }
bool QZRegularTools::IsEmail(std::string_view s) { return Email().IsMatch(s); }

}  // namespace Tools
