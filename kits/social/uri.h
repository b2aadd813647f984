// Uri: an absolute address, as the social kit's share calls take it.
#pragma once

#include <string>

namespace qz::kits {

class Uri {
 public:
  // Accepts "scheme:rest" (a scheme of letters, digits, "+", "-" or "." starting with a letter,
  // and a non-empty rest; http, https and ftp need "//" and a host) and an absolute file path
  // ("/x/y.png", taken as "file:///x/y.png"). Anything else throws std::invalid_argument with
  // "Invalid URI: The format of the URI could not be determined.".
  explicit Uri(const std::string& text);

  // The address with a file path turned into its "file://" form.
  const std::string& AbsoluteUri() const { return absolute_; }
  // The text it was made from.
  const std::string& OriginalString() const { return original_; }
  // The scheme in lower case ("https", "file", ...).
  const std::string& Scheme() const { return scheme_; }

  bool operator==(const Uri& other) const { return absolute_ == other.absolute_; }

 private:
  std::string original_;
  std::string absolute_;
  std::string scheme_;
};

}  // namespace qz::kits
