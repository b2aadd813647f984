// LuaError: a script error seen from C++ (a failed protected call, a chunk that does not load, a
// script function that is missing or returns the wrong kind of value).
#pragma once

#include <stdexcept>
#include <string>

namespace qz::lua {

class LuaError : public std::runtime_error {
 public:
  // what() is the message followed, when there is one, by a newline and the traceback.
  explicit LuaError(std::string message, std::string traceback = {});

  // The error as the script raised it (for a string error, the string with its position prefix).
  const std::string& message() const noexcept { return message_; }
  // "stack traceback:\n..." of the failing call; empty when the error did not come from a call.
  const std::string& traceback() const noexcept { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

}  // namespace qz::lua
