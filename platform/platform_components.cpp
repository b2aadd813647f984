#include "platform/platform_components.h"

#include "engine/component_registry.h"
#include "platform/crash_report_behaviour.h"

void RegisterPlatformComponents() { qz::engine::ComponentRegistry::Register<CrashReportBehaviour>("CrashReportBehaviour"); }
