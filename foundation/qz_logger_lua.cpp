#include "foundation/qz_logger.h"

#include <optional>

#include "binding/registry.h"
#include "foundation/foundation_lua.h"

namespace {
// Any script value, nil included: the facade ignores its arguments.
using Any = std::optional<qz::lua::LuaRef>;
}  // namespace

void RegisterQZLoggerLua(qz::lua::Registry& r) {
  auto category = [](Any, Any, Any) {};
  r.Class<QZLogger>("QZLogger")
      .StaticProperty("Instance", &QZLogger::Instance)
      .StaticMethod("TraceInfo", category)
      .StaticMethod("Log", category)
      .StaticMethod("DebugStackTraceInfo", category)
      .StaticMethod("WarningInfo", category)
      .StaticMethod("ErrorInfo", category)
      .StaticMethod("DebugInfoCPlusPlus", category)
      .StaticMethod("ErrorInfoCPlusPlus", category)
      .StaticMethod("LogError", [](Any, Any) {})
      .StaticMethod("LogException", [](Any) {})
      .StaticMethod("LogStr", [](Any, Any) {})
      .StaticMethod("EnableLog", [](bool b) { QZLogger::EnableLog(b); })
      .StaticMethod("Quit", [] { QZLogger::Quit(); });
}
