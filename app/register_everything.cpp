#include <filesystem>

#include "android/android_lua.h"
#include "app/host_runner.h"
#include "binding/bindings.h"
#include "binding/modules/builtin_modules.h"
#include "engine/assets/asset_classes.h"
#include "engine/assets/stream_lua.h"
#include "engine/component_registry.h"
#include "engine/engine_classes.h"
#include "engine/engine_lua.h"
#include "engine/gui/gui_lua.h"
#include "engine/physics/physics_classes.h"
#include "engine/skeleton/skeleton_classes.h"
#include "engine/tween/tween_lua.h"
#include "engine/ui/ui_classes.h"
#include "engine/web/web_lua.h"
#include "foundation/foundation_lua.h"
#include "kits/kit_fakes_lua.h"
#include "kits/notifications/fake_game_notifications_manager.h"
#include "net/net_packet_lua.h"
#include "net/net_socket_lua.h"
#include "platform/platform_bridge_lua.h"
#include "platform/platform_components.h"
#include "platform/platform_crash_lua.h"
#include "platform/platform_services_lua.h"
#include "script_host/lua_extension_tweens_lua.h"
#include "script_host/script_host_components.h"
#include "script_host/script_host_lua.h"
#include "script_host/script_utils_lua.h"
#include "storage/storage_components.h"
#include "storage/storage_download_lua.h"
#include "storage/storage_files_lua.h"
#include "storage/storage_http_lua.h"
#include "storage/storage_prefs_lua.h"
#include "ui/ui_components.h"
#include "ui/ui_lua.h"

namespace qz::app {

void RegisterEverything() {
  // Classes first: a scene file may name any component class of the system, and the scene loads
  // before any VM exists.
  qz::engine::RegisterEngineClasses();
  qz::engine::RegisterAssetClasses();
  qz::engine::RegisterEngineUiClasses();
  qz::engine::RegisterPhysicsClasses();
  Spine::Unity::RegisterSkeletonClasses();
  RegisterFoundationComponents();
  RegisterStorageComponents();
  LuaUsage::RegisterScriptHostComponents();
  RegisterPlatformComponents();
  RegisterUiComponents();
  // The notification manager is the outside kit's fake here.
  qz::engine::ComponentRegistry::Register<qz::kits::FakeGameNotificationsManager>("GameNotificationsManager");

  qz::lua::modules::RegisterBuiltinModules();
  qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
  qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
  qz::lua::Bindings::Add(&qz::engine::RegisterPhysicsLua);
  qz::lua::Bindings::Add(&qz::engine::RegisterWebLua);
  qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
  qz::lua::Bindings::Add(&DG::Tweening::RegisterTweenLua);  // after the interface model: extends Graphic
  qz::lua::Bindings::Add(&LuaUsage::RegisterLuaExtensionTweensLua);  // after the tween runtime
  qz::lua::Bindings::Add(&Spine::Unity::RegisterSkeletonLua);  // after the interface model: a Graphic
  qz::lua::Bindings::Add(&qz::engine::RegisterStreamLua);
  qz::lua::Bindings::Add(&qz::engine::gui::RegisterGuiLua);
  // qzhost is a tool: scripts run by it may feed input (QzStandIn.Input).
  qz::lua::Bindings::Add(&qz::engine::RegisterInputStandInLua);
  qz::lua::Bindings::Add(&qz::android::RegisterAndroidLua);
  qz::lua::Bindings::Add(&RegisterPlatformCrashLua);
  qz::lua::Bindings::Add(&RegisterPlatformBridgeLua);
  qz::lua::Bindings::Add(&qz::android::RegisterQZFakeAndroidLua);  // the fake Android side's controls
  qz::lua::Bindings::Add(&LuaUsage::RegisterScriptHostLua);
  qz::lua::Bindings::Add(&LuaUsage::RegisterUtilsLua);
  qz::lua::Bindings::Add(&LuaUsage::RegisterFileVersionControlLua);
  qz::lua::Bindings::Add(&RegisterFoundationLua);
  qz::lua::Bindings::Add(&RegisterNetPacketLua);
  qz::lua::Bindings::Add(&RegisterNetSocketLua);
  qz::lua::Bindings::Add(&RegisterStoragePrefsLua);
  qz::lua::Bindings::Add(&RegisterStorageFilesLua);
  qz::lua::Bindings::Add(&RegisterStorageHttpLua);
  qz::lua::Bindings::Add(&RegisterStorageDownloadLua);
  qz::lua::Bindings::Add(&RegisterPlatformServicesLua);
  qz::lua::Bindings::Add(&RegisterUiLua);
  // The outside kits are fakes here; qzhost lets scripted scenarios drive them.
  qz::lua::Bindings::Add(&qz::kits::RegisterKitFakesLua);
}

}  // namespace qz::app
