// Tools::FormatException: a format string that the composite, numeric or date-time formatters
// cannot read (an unmatched brace, an argument index past the list, an unknown specifier). The
// message says what is wrong and where; nothing is written in place of a bad item.
#pragma once

#include <stdexcept>

namespace Tools {

class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Tools
