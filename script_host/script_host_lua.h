// Script-facing bindings of the script host: LuaUsage.LuaEnvManager, LuaUsage.SyncThreadInvoke,
// LuaUsage.ScriptExecutor, the VM object that LuaEnvManager.LuaEnv hands out, and (through
// script_bridges_lua.h) the bridges, holders, the scripted download handler and the game seam.
#pragma once

namespace qz::lua {
class Registry;
}

namespace LuaUsage {

void RegisterScriptHostLua(qz::lua::Registry& r);

}  // namespace LuaUsage
