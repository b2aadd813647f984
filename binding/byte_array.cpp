#include "binding/byte_array.h"

#include <cstring>

#include "binding/stack.h"

namespace qz::lua::detail {

namespace {

const char kMetaKey = 0;

void PushByteArray(lua_State* L, const void* data, std::size_t size) {
  void* mem = lua_newuserdatauv(L, size, 0);
  if (size > 0) std::memcpy(mem, data, size);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetaKey);
  lua_setmetatable(L, -2);
}

// System.Bytes(s), through the class table's __call: argument 1 is the class table.
int Make(lua_State* L) {
  std::size_t n = 0;
  if (lua_type(L, 2) == LUA_TSTRING) {
    const char* s = lua_tolstring(L, 2, &n);
    PushByteArray(L, s, n);
    return 1;
  }
  if (const uint8_t* p = ToByteArray(L, 2, &n)) {
    PushByteArray(L, p, n);
    return 1;
  }
  const char* got = luaL_getmetafield(L, 2, "__name") == LUA_TSTRING ? lua_tostring(L, -1) : luaL_typename(L, 2);
  return luaL_error(L, "bad argument #1 to 'System.Bytes' (string expected, got %s)", got);
}

int ToString(lua_State* L) {
  std::size_t n = 0;
  const uint8_t* p = ToByteArray(L, 1, &n);
  lua_pushlstring(L, reinterpret_cast<const char*>(p), n);
  return 1;
}

int Length(lua_State* L) {
  std::size_t n = 0;
  ToByteArray(L, 1, &n);
  lua_pushinteger(L, static_cast<lua_Integer>(n));
  return 1;
}

int Equal(lua_State* L) {
  std::size_t a = 0;
  std::size_t b = 0;
  const uint8_t* pa = ToByteArray(L, 1, &a);
  const uint8_t* pb = ToByteArray(L, 2, &b);
  lua_pushboolean(L, pa != nullptr && pb != nullptr && a == b && (a == 0 || std::memcmp(pa, pb, a) == 0));
  return 1;
}

}  // namespace

const uint8_t* ToByteArray(lua_State* L, int idx, std::size_t* size) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetaKey);
  bool ours = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  if (!ours) return nullptr;
  *size = lua_rawlen(L, idx);
  // An empty userdata may have no distinct address; any non-null pointer does for size 0.
  const void* p = lua_touserdata(L, idx);
  return static_cast<const uint8_t*>(p != nullptr ? p : static_cast<const void*>(&kMetaKey));
}

void OpenByteArray(lua_State* L) {
  lua_newtable(L);
  lua_pushliteral(L, "System.Bytes");
  lua_setfield(L, -2, "__name");
  lua_pushcfunction(L, &ToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, &Length);
  lua_setfield(L, -2, "__len");
  lua_pushcfunction(L, &Equal);
  lua_setfield(L, -2, "__eq");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");  // scripts cannot change or read it
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kMetaKey);

  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "System.Bytes");
  lua_setfield(L, -2, "__name");
  lua_pushcfunction(L, &Make);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, -2);
}

}  // namespace qz::lua::detail
