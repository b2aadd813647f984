// JavaException: an error raised on the Android side (an unknown class, method or signature, a
// failed construction, or an exception thrown by a Java method), carried to the caller. Scripts
// see it as a Lua error with the same text.
#pragma once

#include <stdexcept>
#include <string>

namespace qz::android {

class JavaException : public std::runtime_error {
 public:
  explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qz::android
