// The script host's components by class name: "LuaUsage.ScriptExecutor" (field "_scriptText"),
// "LuaUsage.SyncThreadInvoke", and for lookup only "LuaUsage.LuaEnvManager" (LuaEnvManager.Instance
// makes the one host). Registered once at start by the host (RegisterEverything); idempotent.
#pragma once

namespace LuaUsage {

void RegisterScriptHostComponents();

}  // namespace LuaUsage
