// QZRegularTools: six regular-expression tests for form input. Each searches its pattern in the
// text (the patterns' anchors decide how much must match).
//
// Classes: \d is any Unicode decimal digit (full-width digits count), \w any Unicode letter,
// decimal digit, connector punctuation or non-spacing mark, [0-9] the ASCII digits only; $ matches
// at the end or before a final line feed. Text that is not valid UTF-8 is searched as far as it is
// valid. Stateless; any thread.
#pragma once

#include <string_view>

namespace Tools {

class QZRegularTools {
 public:
  QZRegularTools() = default;

  static bool IsTelephone(std::string_view str_telephone);  // ^(\d{3,4}-)?\d{6,8}$
  static bool IsHandset(std::string_view str_handset);      // ^[1]+[3,5,8]+\d{9}
  static bool IsIDcard(std::string_view str_idcard);        // (^\d{18}$)|(^\d{15}$)
  static bool IsNumber(std::string_view str_number);        // ^[0-9]*$
  static bool IsPostalcode(std::string_view str_postalcode);  // ^\d{6}$
  static bool IsEmail(std::string_view str_Email);          // \w{1,}@\w{1,}\.\w{1,}
};

}  // namespace Tools
