// LuaUsage.PlatformTransfer: receives the Android side's replies and holds the platform bridge.
// For now it carries the static crash report writer, which the script host needs from its first
// step on.
#pragma once

#include <string>

namespace LuaUsage {

class PlatformTransfer {
 public:
  // Writes one crash report line (PostExceptionInfo JSON) to the engine's error log. When writing
  // to the error log fails, the failure goes to the exception log instead. Main thread.
  static void PostException(const std::string& name, const std::string& reason, const std::string& stacktrace);

  // True while PostException runs on this thread; the crash hook ignores the entries it writes.
  static bool IsPosting();
};

}  // namespace LuaUsage
