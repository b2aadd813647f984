// A compiled PCRE2 pattern (UTF-8, invalid input tolerated) for the storage classes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

class RegexPattern {
 public:
  // `options` are PCRE2 compile options added to UTF and MATCH_INVALID_UTF. Throws
  // std::invalid_argument for a pattern that does not compile.
  explicit RegexPattern(std::string_view pattern, uint32_t options = 0);
  ~RegexPattern();
  RegexPattern(const RegexPattern&) = delete;
  RegexPattern& operator=(const RegexPattern&) = delete;

  // Searches the text; on a match the whole match and every group (a group that did not take part
  // is nothing). Any thread.
  std::optional<std::vector<std::optional<std::string>>> Search(std::string_view text) const;
  bool IsMatch(std::string_view text) const { return Search(text).has_value(); }

 private:
  struct Code;
  std::unique_ptr<Code> code_;
};

}  // namespace Tools
