// Script-facing bindings of the script host: LuaUsage.LuaEnvManager, LuaUsage.SyncThreadInvoke,
// LuaUsage.ScriptExecutor and the VM object that LuaEnvManager.LuaEnv hands out.
#pragma once

namespace qz::lua {
class Registry;
}

namespace LuaUsage {

void RegisterScriptHostLua(qz::lua::Registry& r);

}  // namespace LuaUsage
