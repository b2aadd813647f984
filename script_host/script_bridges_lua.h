// Script-facing bindings of the engine-callback bridges, the scene data holders, the scripted
// download handler and the game-module seam (each beside its classes); RegisterScriptHostLua
// applies them all.
#pragma once

namespace qz::lua {
class Registry;
}

namespace LuaUsage {

void RegisterEngineBridgesLua(qz::lua::Registry& r);
void RegisterSceneHoldersLua(qz::lua::Registry& r);
void RegisterLuaResAdapterLua(qz::lua::Registry& r);
void RegisterLuaDownLoadHandlerLua(qz::lua::Registry& r);
void RegisterLuaGameAdapterLua(qz::lua::Registry& r);
void RegisterTweenMethodsHolderLua(qz::lua::Registry& r);

}  // namespace LuaUsage
