/*
 * Installs the value types in a Lua VM. The prelude script runs first and returns one table per
 * type, holding its metatable, class, getters and methods. The metatables then go into the
 * registry under the keys that the Stack specialisations use, and the classes become globals and
 * entries of `CS`. Last, the functions written in C++ are added to those same tables, so scripts
 * reach them through either name.
 */
#include "engine/math/value_types_lua.h"

#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "binding/lua_error.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/engine_lua.h"
#include "engine/math/value_types_prelude.h"

namespace qz::engine {

namespace {

namespace lv = lua_values;

// Indexed by Kind, so the order must follow the enum. Each name serves both as the key in the
// prelude's result and as the global that scripts use.
constexpr const char* kNames[lv::kKinds] = {"Vector2", "Vector3", "Vector4", "Quaternion", "Color",
                                            "Color32", "Rect",    "Ray",     "Plane"};

// Sets t[name] = f, t the table at `table`, f the C++ callable (or overloads) behind the binder.
template <class F>
void SetFunction(lua_State* L, int table, const char* name, F f) {
  // The push moves the top of the stack, so `table` must be an absolute index; a relative one
  // would point at the wrong slot in lua_setfield.
  qz::lua::detail::PushOverloadSet(L, qz::lua::detail::MakeSet(name, std::move(f)));
  lua_setfield(L, table, name);
}

// The part `part` ("class", "getters", ...) of type `kind` from the prelude's result at `types`.
int PushPart(lua_State* L, int types, lv::Kind kind, const char* part) {
  // Leaves just the part on the stack and returns its absolute index; the caller has to pop it.
  // Removing the type's table at -2 keeps that to a single slot.
  lua_getfield(L, types, kNames[kind]);
  lua_getfield(L, -1, part);
  lua_remove(L, -2);
  return lua_gettop(L);
}

void BindQuaternion(lua_State* L, int types) {
  using Q = Quaternion;
  using qz::lua::overloads;
  const int cls = PushPart(L, types, lv::kQuaternion, "class");
  SetFunction(L, cls, "Euler",
              overloads([](float x, float y, float z) { return Q::Euler(x, y, z); }, [](Vector3 e) { return Q::Euler(e); }));
  SetFunction(L, cls, "AngleAxis", [](float angle, Vector3 axis) { return Q::AngleAxis(angle, axis); });
  // `up` may be left out in scripts, and Vector3::up then stands in.
  SetFunction(L, cls, "LookRotation", [](Vector3 forward, std::optional<Vector3> up) {
    return Q::LookRotation(forward, up.value_or(Vector3::up));
  });
  SetFunction(L, cls, "FromToRotation", [](Vector3 from, Vector3 to) { return Q::FromToRotation(from, to); });
  SetFunction(L, cls, "Slerp", [](Q a, Q b, float t) { return Q::Slerp(a, b, t); });
  SetFunction(L, cls, "SlerpUnclamped", [](Q a, Q b, float t) { return Q::SlerpUnclamped(a, b, t); });
  SetFunction(L, cls, "Lerp", [](Q a, Q b, float t) { return Q::Lerp(a, b, t); });
  SetFunction(L, cls, "LerpUnclamped", [](Q a, Q b, float t) { return Q::LerpUnclamped(a, b, t); });
  SetFunction(L, cls, "Angle", [](Q a, Q b) { return Q::Angle(a, b); });
  SetFunction(L, cls, "RotateTowards", [](Q a, Q b, float maxDegrees) { return Q::RotateTowards(a, b, maxDegrees); });
  SetFunction(L, cls, "Normalize", [](Q q) { return Q::Normalize(q); });
  lua_pop(L, 1);

  const int getters = PushPart(L, types, lv::kQuaternion, "getters");
  SetFunction(L, getters, "eulerAngles", [](Q q) { return q.eulerAngles(); });
  SetFunction(L, getters, "normalized", [](Q q) { return Q::Normalize(q); });
  lua_pop(L, 1);

  const int methods = PushPart(L, types, lv::kQuaternion, "methods");
  // q:ToAngleAxis() gives angle, axis.
  SetFunction(L, methods, "ToAngleAxis", [](Q q) {
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    return std::make_tuple(angle, axis);
  });
  lua_pop(L, 1);
}

}  // namespace

void RegisterValueTypesLua(qz::lua::Registry& r) {
  lua_State* L = r.vm().L();
  const int top = lua_gettop(L);
  if (luaL_loadbufferx(L, lv::kPrelude, std::strlen(lv::kPrelude), "=valuetypes", "t") != LUA_OK ||
      lua_pcall(L, 0, 1, 0) != LUA_OK) {
    // The text is copied before lua_settop, because Lua may collect the string once it is off the
    // stack. lua_tostring gives null for an error value that is neither string nor number.
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown error";
    lua_settop(L, top);
    throw qz::lua::LuaError("value types: " + message);
  }
  const int types = lua_gettop(L);

  lua_getglobal(L, "CS");
  // An existing `CS` table is kept with its entries. A new one is pushed twice, since
  // lua_setglobal pops one copy and the loop below needs the other.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "CS");
  }
  const int cs = lua_gettop(L);

  for (int k = 0; k < lv::kKinds; ++k) {
    const auto kind = static_cast<lv::Kind>(k);
    PushPart(L, types, kind, "meta");
    // The tag is what KindOf reads back. Vector2 has tag 0, which still differs from an untagged
    // table because KindOf checks for a number, not for a non-zero value.
    lua_pushinteger(L, k);
    lua_rawsetp(L, -2, &lv::kTagKey);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &lv::kMetaKeys[k]);

    PushPart(L, types, kind, "class");
    // Duplicated because each of the two sets pops one; the global and the `CS` entry are
    // therefore the same table.
    lua_pushvalue(L, -1);
    lua_setglobal(L, kNames[k]);
    lua_setfield(L, cs, kNames[k]);
  }
  BindQuaternion(L, types);
  // plane:Raycast(ray) gives hit, enter.
  const int planeMethods = PushPart(L, types, lv::kPlane, "methods");
  SetFunction(L, planeMethods, "Raycast", [](Plane plane, Ray ray) {
    float enter = 0;
    const bool hit = plane.Raycast(ray, enter);
    return std::make_tuple(hit, enter);
  });
  lua_pop(L, 1);
  lua_settop(L, top);
}

}  // namespace qz::engine
