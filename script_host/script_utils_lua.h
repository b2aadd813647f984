// Script-facing bindings of LuaUsage.Utils and FileVersionControl, and the streams they use.
#pragma once

namespace qz::lua {
class Registry;
}

namespace LuaUsage {

void RegisterUtilsLua(qz::lua::Registry& r);
void RegisterFileVersionControlLua(qz::lua::Registry& r);

}  // namespace LuaUsage
