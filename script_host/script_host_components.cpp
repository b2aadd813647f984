#include "script_host/script_host_components.h"

#include "engine/component_registry.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_executor.h"
#include "script_host/sync_thread_invoke.h"

namespace LuaUsage {

void RegisterScriptHostComponents() {
  using qz::engine::ComponentRegistry;
  ScriptExecutor::RegisterComponent();
  ComponentRegistry::Register<SyncThreadInvoke>("LuaUsage.SyncThreadInvoke");
  ComponentRegistry::RegisterLookupOnly<LuaEnvManager>("LuaUsage.LuaEnvManager");
}

}  // namespace LuaUsage
