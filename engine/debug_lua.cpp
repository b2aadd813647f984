// Script-facing Debug: Log, LogWarning, LogError write to the engine log.
#include <lua.hpp>

#include <string>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "engine/log.h"

namespace qz::engine {
namespace {

// The value as Lua's tostring shows it (numbers, booleans, nil and objects included).
std::string Text(lua_State* L, const qz::lua::LuaRef& value) {
  value.Push(L);
  std::size_t n = 0;
  const char* s = luaL_tolstring(L, -1, &n);
  std::string text(s, n);
  lua_pop(L, 2);
  return text;
}

}  // namespace

void RegisterDebugLua(qz::lua::Registry& r) {
  r.Class<Log>("Debug")
      .StaticMethod("Log", [](lua_State* L, qz::lua::LuaRef v) { Log::Info(Text(L, v)); })
      .StaticMethod("LogWarning", [](lua_State* L, qz::lua::LuaRef v) { Log::Warning(Text(L, v)); })
      .StaticMethod("LogError", [](lua_State* L, qz::lua::LuaRef v) { Log::Error(Text(L, v)); });
}

}  // namespace qz::engine
