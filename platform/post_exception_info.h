// LuaUsage.PostExceptionInfo: the record of one crash report line. Member order is the order of the
// members in the JSON text.
#pragma once

#include <cstdint>
#include <string>

namespace LuaUsage {

struct PostExceptionInfo {
  std::string cmd = "BuglyReport";
  std::string method = "PostException";
  std::int32_t type = 4;
  std::string name;
  std::string reason;
  std::string stack;
  std::string kv;

  // Compact JSON, members in declaration order, `type` as a number. Text that is not valid UTF-8
  // is written with U+FFFD in place of the bad bytes, so a report is never lost to its content.
  std::string ToJson() const;
};

}  // namespace LuaUsage
