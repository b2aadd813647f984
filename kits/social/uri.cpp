/*
 * Validates text as an absolute address and stores its original, absolute and scheme forms; a
 * failed check throws out of the constructor, so no half-built Uri is left.
 */
#include "kits/social/uri.h"

#include <cctype>
#include <stdexcept>

namespace qz::kits {

namespace {

[[noreturn]] void Invalid() {
  throw std::invalid_argument("Invalid URI: The format of the URI could not be determined.");
}

bool NeedsHost(const std::string& scheme) { return scheme == "http" || scheme == "https" || scheme == "ftp"; }

}  // namespace

Uri::Uri(const std::string& text) : original_(text) {
  // Exactly one leading slash means a file path, which returns before the whitespace check, so
  // paths may contain spaces. "//host" falls through and is refused for lack of a scheme.
  if (!text.empty() && text[0] == '/' && (text.size() < 2 || text[1] != '/')) {
    scheme_ = "file";
    absolute_ = "file://" + text;
    return;
  }
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) Invalid();
  if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) Invalid();
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') Invalid();
    scheme_.push_back(static_cast<char>(std::tolower(c)));
  }
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) Invalid();
  }
  if (NeedsHost(scheme_)) {
    if (text.compare(colon + 1, 2, "//") != 0) Invalid();
    const auto hostStart = colon + 3;
    const auto hostEnd = text.find_first_of("/?#", hostStart);
    if (hostStart >= text.size() || hostEnd == hostStart) Invalid();
  }
  absolute_ = text;
}

}  // namespace qz::kits
