/*
 * Prepares INI names for storage and lookup and prints diagnostics. TrimName gives the name as
 * shown, FoldName the upper-case form used as map key; callers trim first, since folding leaves
 * white space in place.
 */
#include "storage/ini_names.h"

#include <locale.h>
#include <wctype.h>

#include <cstdio>
#include <vector>

#include "storage/text_encoding.h"

namespace Tools::ini {
namespace {

bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The UTF-8 C locale carries the full Unicode case tables; made once, never freed (process life).
locale_t CaseLocale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Falls back to the plain C locale when the system has no C.UTF-8.
    return l != static_cast<locale_t>(nullptr) ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return loc;
}

}  // namespace

std::string TrimName(std::string_view name) {
  std::string clean = utf8::Sanitize(name);
  std::string_view s = clean;
  size_t begin = 0, end = 0;  // byte range of the kept text
  bool seen = false;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    char32_t c = utf8::Next(s, pos);
    if (!IsSpace(c)) {
      if (!seen) begin = start;
      seen = true;
      // The end moves past each character that is not white space, so inner spaces survive: " a b
      // " keeps bytes 1 to 4, "a b".
      end = pos;
    }
  }
  return seen ? std::string(s.substr(begin, end - begin)) : std::string();
}

std::string FoldName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  locale_t loc = CaseLocale();
  size_t pos = 0;
  while (pos < name.size()) {
    char32_t c = utf8::Next(name, pos);
    // ASCII letters are folded without the locale, so they fold alike whichever locale was
    // obtained.
    if (c < 0x80) {
      if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    } else {
      c = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
    }
    utf8::Append(out, c);
  }
  return out;
}

void Say(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace Tools::ini
