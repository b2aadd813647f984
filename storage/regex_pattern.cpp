#define PCRE2_CODE_UNIT_WIDTH 8
#include "storage/regex_pattern.h"

#include <pcre2.h>

#include <stdexcept>

namespace Tools {

struct RegexPattern::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

RegexPattern::RegexPattern(std::string_view pattern, uint32_t options) : code_(std::make_unique<Code>()) {
  int err = 0;
  PCRE2_SIZE offset = 0;
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | options, &err, &offset, nullptr);
  if (code_->code == nullptr) {
    PCRE2_UCHAR msg[256];
    pcre2_get_error_message(err, msg, sizeof msg);
    throw std::invalid_argument("bad pattern " + std::string(pattern) + ": " + reinterpret_cast<char*>(msg));
  }
}

RegexPattern::~RegexPattern() = default;

std::optional<std::vector<std::optional<std::string>>> RegexPattern::Search(std::string_view text) const {
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> md(
      pcre2_match_data_create_from_pattern(code_->code, nullptr), &pcre2_match_data_free);
  if (!md) throw std::bad_alloc();
  static const char kEmpty[1] = {0};
  const char* data = text.data() != nullptr ? text.data() : kEmpty;
  int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(data), text.size(), 0, 0, md.get(), nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) {
    PCRE2_UCHAR msg[256];
    pcre2_get_error_message(rc, msg, sizeof msg);
    throw std::runtime_error(std::string("regular expression failure: ") + reinterpret_cast<char*>(msg));
  }
  uint32_t groups = pcre2_get_ovector_count(md.get());
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
  std::vector<std::optional<std::string>> out(groups);
  for (uint32_t i = 0; i < groups && i < static_cast<uint32_t>(rc); ++i) {
    if (ov[2 * i] == PCRE2_UNSET) continue;
    out[i] = std::string(text.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i]));
  }
  return out;
}

}  // namespace Tools
