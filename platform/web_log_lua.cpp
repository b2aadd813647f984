// WebLog, ReportLog and the LogType enumeration for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>
#include <string>

#include "binding/registry.h"
#include "platform/platform_services_lua.h"
#include "platform/web_log.h"

// Publishes the web reporter to scripts in the global namespace. ReportLog has a constructor here,
// so a script can build one; WebLog has none and reaches scripts as a component that already
// exists.
void RegisterWebLogLua(qz::lua::Registry& r) {
  using qz::engine::LogType;
  // Scripts see numbers: joining LogType.Exception to a string gives 4.
  r.Namespace("").Enum<LogType>("LogType", {{"Error", LogType::Error},
                                            {"Assert", LogType::Assert},
                                            {"Warning", LogType::Warning},
                                            {"Log", LogType::Log},
                                            {"Exception", LogType::Exception}});
  r.Class<ReportLog>("ReportLog")
      .Constructor<>()
      .Field("level", &ReportLog::level)
      .Field("trace", &ReportLog::trace)
      .Field("msg", &ReportLog::msg)
      .Field("model", &ReportLog::model);
  // IsInit has a getter alone, so scripts can read but not assign it; EncodeBase64 is static and
  // called with a dot.
  r.Class<WebLog, qz::engine::Component>("WebLog")
      .Method("SetWeblogParams", &WebLog::SetWeblogParams)
      .Method("SetFilter", &WebLog::SetFilter)
      .Method("ClearFilter", &WebLog::ClearFilter)
      .Property("IsInit", &WebLog::IsInit)
      .StaticMethod("EncodeBase64", &WebLog::EncodeBase64);
}
