/*
 * Converts values between the Lua stack and JavaValue. LuaToJava chooses the Java kind from the
 * Lua type, and an optional target steers numbers and tables; TableToArray handles the latter. A
 * value that cannot cross ends in Refuse, which throws std::invalid_argument. PushJava goes the
 * other way and leaves one Lua value on the stack.
 */
#include "android/java_value_lua.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "android/android_lua.h"
#include "binding/registry.h"

namespace qz::android {
namespace {

// Being noreturn, it can end a switch case without a break or return. The message names the Lua
// type at idx, so a bad array element is reported as a table, with the reason telling the rest.
[[noreturn]] void Refuse(lua_State* L, int idx, const char* why) {
  throw std::invalid_argument(std::string("cannot pass a ") + luaL_typename(L, idx) + " to Java: " + why);
}

JavaValue TableToArray(lua_State* L, int idx, std::optional<JavaType> target) {
  // The loop pushes elements, which would shift a relative index such as -1 away from the table.
  idx = lua_absindex(L, idx);
  std::vector<std::int32_t> ints;
  std::vector<std::string> strings;
  std::vector<bool> bools;
  int kind = LUA_TNONE;
  // A target fixes the element kind in advance, so even the first element is checked against it;
  // otherwise the first element decides.
  if (target == JavaType::StringArray) kind = LUA_TSTRING;
  if (target == JavaType::BoolArray) kind = LUA_TBOOLEAN;
  if (target == JavaType::Int32Array) kind = LUA_TNUMBER;
  for (lua_Integer i = 1;; ++i) {
    // Raw access ignores metamethods. The first nil ends the array, so {1, nil, 3} yields one
    // element.
    const int t = lua_rawgeti(L, idx, i);
    if (t == LUA_TNIL) {
      lua_pop(L, 1);
      break;
    }
    if (kind == LUA_TNONE) kind = t;
    if (t != kind) Refuse(L, idx, "an array needs elements of one kind (integers, strings or booleans)");
    if (t == LUA_TNUMBER) {
      int ok = 0;
      // A float with an exact integer value passes, so 3.0 is stored as 3 while 3.5 is refused.
      const lua_Integer n = lua_tointegerx(L, -1, &ok);
      if (!ok || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        Refuse(L, idx, "int[] elements must be 32-bit integers");
      }
      ints.push_back(static_cast<std::int32_t>(n));
    } else if (t == LUA_TSTRING) {
      std::size_t len = 0;
      const char* s = lua_tolstring(L, -1, &len);
      // Built with the length, so strings containing zero bytes are kept whole.
      strings.emplace_back(s, len);
    } else if (t == LUA_TBOOLEAN) {
      bools.push_back(lua_toboolean(L, -1) != 0);
    } else {
      Refuse(L, idx, "an array needs elements of one kind (integers, strings or booleans)");
    }
    lua_pop(L, 1);
  }
  // An empty table follows the preset kind: with a StringArray target it gives an empty String[],
  // without a target an empty int[].
  if (kind == LUA_TSTRING) return JavaValue(std::move(strings));
  if (kind == LUA_TBOOLEAN) return JavaValue(std::move(bools));
  return JavaValue(std::move(ints));
}

}  // namespace

JavaValue LuaToJava(lua_State* L, int idx, std::optional<JavaType> target) {
  using qz::lua::Stack;
  // The target is consulted for numbers and tables alone; a string or boolean keeps its own type
  // whatever the target, and matching it to a parameter is left to the caller.
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: return JavaValue();
    case LUA_TBOOLEAN: return JavaValue(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER: {
      // The floating targets come before the integer test, so a Lua integer 2 can become 2.0f.
      if (target == JavaType::Float) return JavaValue(static_cast<float>(lua_tonumber(L, idx)));
      if (target == JavaType::Double) return JavaValue(static_cast<double>(lua_tonumber(L, idx)));
      // Tests the subtype, not the value: 3.0 counts as a float here and is refused for an int or
      // long target.
      if (!lua_isinteger(L, idx)) {
        if (target == JavaType::Int32 || target == JavaType::Int64) Refuse(L, idx, "an integer is expected");
        return JavaValue(static_cast<double>(lua_tonumber(L, idx)));
      }
      const lua_Integer n = lua_tointegerx(L, idx, nullptr);
      // Placed before the range test, so 5 becomes an int64 when long is wanted.
      if (target == JavaType::Int64) return JavaValue(static_cast<std::int64_t>(n));
      // Without a target, 2147483647 crosses as an int and 2147483648 as a long.
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
        return JavaValue(static_cast<std::int32_t>(n));
      }
      if (target == JavaType::Int32) Refuse(L, idx, "the integer does not fit in 32 bits");
      return JavaValue(static_cast<std::int64_t>(n));
    }
    case LUA_TSTRING: {
      std::size_t len = 0;
      const char* s = lua_tolstring(L, idx, &len);
      return JavaValue(std::string(s, len));
    }
    case LUA_TTABLE: return TableToArray(L, idx, target);
    case LUA_TUSERDATA:
      if (Stack<std::shared_ptr<JavaObject>>::Match(L, idx) != qz::lua::kNoMatch) {
        return JavaValue(Stack<std::shared_ptr<JavaObject>>::Get(L, idx));
      }
      if (Stack<std::shared_ptr<JavaProxy>>::Match(L, idx) != qz::lua::kNoMatch) {
        return JavaValue(Stack<std::shared_ptr<JavaProxy>>::Get(L, idx));
      }
      Refuse(L, idx, "only Java objects and proxies cross as objects");
    default: Refuse(L, idx, "no Java form");
  }
}

void PushJava(lua_State* L, const JavaValue& v) {
  using qz::lua::Push;
  struct Visit {
    lua_State* L;
    void operator()(JavaNull) const { lua_pushnil(L); }
    void operator()(bool b) const { lua_pushboolean(L, b); }
    void operator()(std::int32_t i) const { lua_pushinteger(L, i); }
    // Both integer widths become a plain Lua integer, so a long 5 sent back without a target
    // returns as an int.
    void operator()(std::int64_t i) const { lua_pushinteger(L, i); }
    void operator()(float f) const { lua_pushnumber(L, f); }
    void operator()(double d) const { lua_pushnumber(L, d); }
    void operator()(const std::string& s) const { Push(L, s); }
    void operator()(const std::vector<std::int32_t>& a) const { Push(L, a); }
    void operator()(const std::vector<std::string>& a) const { Push(L, a); }
    // Written out by hand because each element needs lua_pushboolean; Java index 0 lands at Lua
    // index 1.
    void operator()(const std::vector<bool>& a) const {
      lua_createtable(L, static_cast<int>(a.size()), 0);
      for (std::size_t i = 0; i < a.size(); ++i) {
        lua_pushboolean(L, a[i]);
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
      }
    }
    void operator()(const std::shared_ptr<JavaObject>& o) const { Push(L, o); }
    void operator()(const std::shared_ptr<JavaProxy>& p) const { Push(L, p); }
  };
  std::visit(Visit{L}, v.storage());
}

void RegisterAndroidLua(qz::lua::Registry& r) {
  r.Class<JavaObject>("AndroidJavaObject");
  r.Class<JavaProxy>("AndroidJavaProxy");
}

}  // namespace qz::android
