#include <filesystem>

#include "app/host_runner.h"
#include "binding/bindings.h"
#include "binding/modules/builtin_modules.h"
#include "engine/component_registry.h"
#include "engine/engine_lua.h"
#include "foundation/foundation_lua.h"
#include "kits/kit_fakes_lua.h"
#include "kits/notifications/fake_game_notifications_manager.h"
#include "net/net_packet_lua.h"
#include "net/net_socket_lua.h"
#include "platform/crash_report_behaviour.h"
#include "platform/notification_sender.h"
#include "platform/platform_crash_lua.h"
#include "platform/platform_services_lua.h"
#include "platform/web_log.h"
#include "script_host/script_executor.h"
#include "script_host/script_host_lua.h"
#include "storage/storage_files_lua.h"
#include "storage/storage_http_lua.h"
#include "storage/storage_prefs_lua.h"

namespace qz::app {

void RegisterEverything() {
  qz::lua::modules::RegisterBuiltinModules();
  qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
  qz::lua::Bindings::Add(&RegisterPlatformCrashLua);
  qz::lua::Bindings::Add(&LuaUsage::RegisterScriptHostLua);
  qz::lua::Bindings::Add(&RegisterFoundationLua);
  qz::lua::Bindings::Add(&RegisterNetPacketLua);
  qz::lua::Bindings::Add(&RegisterNetSocketLua);
  qz::lua::Bindings::Add(&RegisterStoragePrefsLua);
  qz::lua::Bindings::Add(&RegisterStorageFilesLua);
  qz::lua::Bindings::Add(&RegisterStorageHttpLua);
  qz::lua::Bindings::Add(&RegisterPlatformServicesLua);
  // The outside kits are fakes here; qzhost lets scripted scenarios drive them.
  qz::lua::Bindings::Add(&qz::kits::RegisterKitFakesLua);

  LuaUsage::ScriptExecutor::RegisterComponent();
  qz::engine::ComponentRegistry::Register<CrashReportBehaviour>("CrashReportBehaviour");
  qz::engine::ComponentRegistry::Register<NotificationSender>("NotificationSender");
  qz::engine::ComponentRegistry::Register<WebLog>("WebLog");
  qz::engine::ComponentRegistry::Register<qz::kits::FakeGameNotificationsManager>("GameNotificationsManager");
}

}  // namespace qz::app
