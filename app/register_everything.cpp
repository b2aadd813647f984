#include <filesystem>

#include "android/android_lua.h"
#include "app/host_runner.h"
#include "binding/bindings.h"
#include "binding/modules/builtin_modules.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/engine_lua.h"
#include "foundation/foundation_lua.h"
#include "net/net_packet_lua.h"
#include "net/net_socket_lua.h"
#include "platform/crash_report_behaviour.h"
#include "platform/platform_bridge_lua.h"
#include "platform/platform_crash_lua.h"
#include "script_host/script_executor.h"
#include "script_host/script_host_lua.h"
#include "storage/storage_files_lua.h"
#include "storage/storage_http_lua.h"
#include "storage/storage_prefs_lua.h"

namespace qz::app {

void RegisterEverything() {
  qz::lua::modules::RegisterBuiltinModules();
  qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
  // qzhost is a tool: scripts run by it may feed input (QzStandIn.Input).
  qz::lua::Bindings::Add(&qz::engine::RegisterInputStandInLua);
  qz::lua::Bindings::Add(&qz::android::RegisterAndroidLua);
  qz::lua::Bindings::Add(&RegisterPlatformCrashLua);
  qz::lua::Bindings::Add(&RegisterPlatformBridgeLua);
  qz::lua::Bindings::Add(&qz::android::RegisterQZFakeAndroidLua);  // the fake Android side's controls
  qz::lua::Bindings::Add(&LuaUsage::RegisterScriptHostLua);
  qz::lua::Bindings::Add(&RegisterFoundationLua);
  qz::lua::Bindings::Add(&RegisterNetPacketLua);
  qz::lua::Bindings::Add(&RegisterNetSocketLua);
  qz::lua::Bindings::Add(&RegisterStoragePrefsLua);
  qz::lua::Bindings::Add(&RegisterStorageFilesLua);
  qz::lua::Bindings::Add(&RegisterStorageHttpLua);

  LuaUsage::ScriptExecutor::RegisterComponent();
  qz::engine::Camera::RegisterComponent();
  qz::engine::ComponentRegistry::Register<CrashReportBehaviour>("CrashReportBehaviour");
  RegisterPlatformComponents();
}

}  // namespace qz::app
