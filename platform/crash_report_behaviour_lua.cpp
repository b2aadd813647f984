// CrashReportBehaviour for scripts, and the crash report binding set.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "platform/crash_report_behaviour.h"
#include "platform/platform_crash_lua.h"

void RegisterCrashReportBehaviourLua(qz::lua::Registry& r) {
  r.Class<CrashReportBehaviour, qz::engine::Component>("CrashReportBehaviour")
      .Method("RegLog", &CrashReportBehaviour::RegLog)
      .Method("UnRegLog", &CrashReportBehaviour::UnRegLog);
}

void RegisterPlatformCrashLua(qz::lua::Registry& r) {
  RegisterCrashReportBehaviourLua(r);
  RegisterPlatformTransferLua(r);
  RegisterPostExceptionInfoLua(r);
}
