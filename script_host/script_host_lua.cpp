#include "script_host/script_host_lua.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "script_host/lua_env.h"
#include "script_host/lua_env_manager.h"
#include "script_host/lua_extension_shortcuts_lua.h"
#include "script_host/script_bridges_lua.h"
#include "script_host/script_executor.h"
#include "script_host/sync_thread_invoke.h"

namespace LuaUsage {

void RegisterScriptHostLua(qz::lua::Registry& r) {
  auto ns = r.Namespace("LuaUsage");
  ns.Class<LuaEnvManager, qz::engine::Component>("LuaEnvManager")
      .StaticProperty("Instance", &LuaEnvManager::Instance)
      .StaticProperty("Alive", &LuaEnvManager::Alive)
      .StaticMethod("DestroySelf", &LuaEnvManager::DestroySelf)
      .Property("LuaEnv", [](const LuaEnvManager& host) { return std::make_shared<LuaEnv>(host.LuaEnv()); })
      .Method("RunInMain", [](LuaEnvManager& host, std::function<void()> action) { host.RunInMain(std::move(action)); })
      .Method("MessageSendToLua", &LuaEnvManager::MessageSendToLua)
      .StaticMethod("wahaha", &LuaEnvManager::wahaha)
      .StaticMethod("wahaha1",
                    [](std::vector<std::uint8_t> bytes) { return std::move(LuaEnvManager::wahaha1(bytes)); })
      .StaticMethod("wahaha2",
                    [](std::vector<std::uint8_t> bytes) { return std::move(LuaEnvManager::wahaha2(bytes)); });

  ns.Class<SyncThreadInvoke, qz::engine::Component>("SyncThreadInvoke")
      .Method("PushInvoke", [](SyncThreadInvoke& q, std::function<void()> action) { q.PushInvoke(std::move(action)); });

  ns.Class<ScriptExecutor, qz::engine::Component>("ScriptExecutor");

  ns.Class<LuaEnv>("LuaEnv")
      .Method("DoString", qz::lua::overloads([](const LuaEnv& e, const std::string& code) { e.DoString(code); },
                                             [](const LuaEnv& e, const std::string& code, const std::string& name) {
                                               e.DoString(code, name);
                                             }))
      .Method("Tick", &LuaEnv::Tick)
      .Property("Global", &LuaEnv::Global);

  RegisterEngineBridgesLua(r);
  RegisterSceneHoldersLua(r);
  RegisterLuaResAdapterLua(r);
  RegisterLuaDownLoadHandlerLua(r);
  RegisterLuaGameAdapterLua(r);
  RegisterTweenMethodsHolderLua(r);
  RegisterLuaExtensionShortcutsLua(r);
}

}  // namespace LuaUsage
