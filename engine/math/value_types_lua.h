// The value types in Lua: how Vector2/3/4, Quaternion, Color, Color32, Rect, Ray and Plane cross
// the binder.
//
// In scripts each is a table with one shared metatable per type (fields x/y/z/w, r/g/b/a or
// x/y/width/height; arithmetic, tolerant `==`, tostring and the static helpers come with the
// metatable; see RegisterValueTypesLua). Crossing into C++ copies the fields out; crossing into
// Lua makes a new table. So a property read gives a copy, and changing that copy changes nothing
// in C++ until it is assigned back (`t.position = p`). No C++ allocation happens per value.
//
// Arguments: a table of the type itself matches best; a plain table with the numeric fields
// (x, y, z for a Vector3) matches next; a table of a related type converts implicitly, as in the
// engine, with the lowest score (Vector2 <-> Vector3 <-> Vector4 with missing components 0,
// Color <-> Color32 as their C++ conversions). Anything else is an argument error naming the
// function ("bad argument #2 to 'position' (Vector3 expected, got table)").
//
// Include through engine/engine_lua.h (every *_lua.cpp of the engine does), so that no binding
// file sees these types as bound classes.
#pragma once

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "binding/stack.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/plane.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace qz::lua {
class Registry;
}

namespace qz::engine {

// Runs the value-type prelude in the VM and binds the members written in C++. Part of
// RegisterEngineLua.
void RegisterValueTypesLua(qz::lua::Registry& r);

namespace lua_values {

enum Kind : int { kNone = -1, kVector2, kVector3, kVector4, kQuaternion, kColor, kColor32, kRect, kRay, kPlane, kKinds };

// Registry keys (addresses) of each kind's metatable, and the key of the kind tag inside them.
inline const char kMetaKeys[kKinds] = {};
inline const char kTagKey = 0;

inline void PushMeta(lua_State* L, Kind k) { lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetaKeys[k]); }

// The kind of a value-type table, kNone for a plain table or anything else.
inline Kind KindOf(lua_State* L, int idx) {
  if (!lua_getmetatable(L, idx)) return kNone;
  Kind k = kNone;
  if (lua_rawgetp(L, -1, &kTagKey) == LUA_TNUMBER) k = static_cast<Kind>(lua_tointeger(L, -1));
  lua_pop(L, 2);
  return k;
}

// t[key] as a float when it is a number (a numeric string is not).
inline bool Field(lua_State* L, int idx, const char* key, float& out) {
  const bool ok = lua_getfield(L, idx, key) == LUA_TNUMBER;
  if (ok) out = static_cast<float>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return ok;
}
inline bool HasNumbers(lua_State* L, int idx, std::initializer_list<const char*> keys) {
  float ignored = 0;
  return std::all_of(keys.begin(), keys.end(), [&](const char* k) { return Field(L, idx, k, ignored); });
}
inline void SetField(lua_State* L, const char* key, float v) {
  lua_pushnumber(L, static_cast<lua_Number>(v));
  lua_setfield(L, -2, key);
}

// The score of the table at idx for a value of kind `self`: kExact for its own kind, kLoose for
// a kind that converts (`related`), kNear for a plain table with the numeric fields.
using qz::lua::kExact;
using qz::lua::kLoose;
using qz::lua::kNear;
using qz::lua::kNoMatch;

template <class Related>
int Score(lua_State* L, int idx, Kind self, Related related, std::initializer_list<const char*> plainFields) {
  if (lua_type(L, idx) != LUA_TTABLE) return kNoMatch;
  const Kind k = KindOf(L, idx);
  if (k == self) return kExact;
  if (k != kNone) return related(k) ? kLoose : kNoMatch;
  return HasNumbers(L, idx, plainFields) ? kNear : kNoMatch;
}

inline uint8_t ToByte(float v) {
  const float r = std::nearbyint(v);
  return static_cast<uint8_t>(r < 0.0f ? 0.0f : r > 255.0f ? 255.0f : r);
}

}  // namespace lua_values
}  // namespace qz::engine

namespace qz::lua {

template <>
struct Stack<qz::engine::Vector3> {
  using V = qz::engine::Vector3;
  static constexpr const char* kLuaName = "Vector3";
  static void Push(lua_State* L, const V& v) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 3);
    lv::SetField(L, "x", v.x);
    lv::SetField(L, "y", v.y);
    lv::SetField(L, "z", v.z);
    lv::PushMeta(L, lv::kVector3);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kVector3, [](lv::Kind k) { return k == lv::kVector2 || k == lv::kVector4; },
                     {"x", "y", "z"});
  }
  static V Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    // The common case in as few API calls as it takes: a Vector3 of the prelude.
    idx = lua_absindex(L, idx);
    const int top = lua_gettop(L);
    if (lua_type(L, idx) == LUA_TTABLE && lua_getmetatable(L, idx)) {
      const bool own = lua_rawgetp(L, -1, &lv::kTagKey) == LUA_TNUMBER && lua_tointeger(L, -1) == lv::kVector3;
      if (own && lua_getfield(L, idx, "x") == LUA_TNUMBER && lua_getfield(L, idx, "y") == LUA_TNUMBER &&
          lua_getfield(L, idx, "z") == LUA_TNUMBER) {
        const V v(static_cast<float>(lua_tonumber(L, -3)), static_cast<float>(lua_tonumber(L, -2)),
                  static_cast<float>(lua_tonumber(L, -1)));
        lua_pop(L, 5);
        return v;
      }
      lua_settop(L, top);
    }
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Vector3");
    V v;
    lv::Field(L, idx, "x", v.x);
    lv::Field(L, idx, "y", v.y);
    lv::Field(L, idx, "z", v.z);  // a Vector2 has none: 0
    return v;
  }
};

template <>
struct Stack<qz::engine::Vector2> {
  using V = qz::engine::Vector2;
  static constexpr const char* kLuaName = "Vector2";
  static void Push(lua_State* L, const V& v) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 2);
    lv::SetField(L, "x", v.x);
    lv::SetField(L, "y", v.y);
    lv::PushMeta(L, lv::kVector2);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kVector2, [](lv::Kind k) { return k == lv::kVector3 || k == lv::kVector4; },
                     {"x", "y"});
  }
  static V Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Vector2");
    V v;
    lv::Field(L, idx, "x", v.x);
    lv::Field(L, idx, "y", v.y);
    return v;
  }
};

template <>
struct Stack<qz::engine::Vector4> {
  using V = qz::engine::Vector4;
  static constexpr const char* kLuaName = "Vector4";
  static void Push(lua_State* L, const V& v) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 4);
    lv::SetField(L, "x", v.x);
    lv::SetField(L, "y", v.y);
    lv::SetField(L, "z", v.z);
    lv::SetField(L, "w", v.w);
    lv::PushMeta(L, lv::kVector4);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kVector4, [](lv::Kind k) { return k == lv::kVector2 || k == lv::kVector3; },
                     {"x", "y", "z", "w"});
  }
  static V Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Vector4");
    V v;
    lv::Field(L, idx, "x", v.x);
    lv::Field(L, idx, "y", v.y);
    lv::Field(L, idx, "z", v.z);
    lv::Field(L, idx, "w", v.w);
    return v;
  }
};

template <>
struct Stack<qz::engine::Quaternion> {
  using Q = qz::engine::Quaternion;
  static constexpr const char* kLuaName = "Quaternion";
  static void Push(lua_State* L, const Q& q) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 4);
    lv::SetField(L, "x", q.x);
    lv::SetField(L, "y", q.y);
    lv::SetField(L, "z", q.z);
    lv::SetField(L, "w", q.w);
    lv::PushMeta(L, lv::kQuaternion);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kQuaternion, [](lv::Kind) { return false; }, {"x", "y", "z", "w"});
  }
  static Q Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Quaternion");
    Q q;
    lv::Field(L, idx, "x", q.x);
    lv::Field(L, idx, "y", q.y);
    lv::Field(L, idx, "z", q.z);
    lv::Field(L, idx, "w", q.w);
    return q;
  }
};

template <>
struct Stack<qz::engine::Color> {
  using C = qz::engine::Color;
  static constexpr const char* kLuaName = "Color";
  static void Push(lua_State* L, const C& c) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 4);
    lv::SetField(L, "r", c.r);
    lv::SetField(L, "g", c.g);
    lv::SetField(L, "b", c.b);
    lv::SetField(L, "a", c.a);
    lv::PushMeta(L, lv::kColor);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kColor, [](lv::Kind k) { return k == lv::kColor32; }, {"r", "g", "b"});
  }
  static C Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Color");
    C c(0, 0, 0, 1);  // a plain table without alpha is opaque
    lv::Field(L, idx, "r", c.r);
    lv::Field(L, idx, "g", c.g);
    lv::Field(L, idx, "b", c.b);
    lv::Field(L, idx, "a", c.a);
    if (lv::KindOf(L, idx) == lv::kColor32) c = c / 255.0f;
    return c;
  }
};

template <>
struct Stack<qz::engine::Color32> {
  using C = qz::engine::Color32;
  static constexpr const char* kLuaName = "Color32";
  static void Push(lua_State* L, const C& c) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, c.r);
    lua_setfield(L, -2, "r");
    lua_pushinteger(L, c.g);
    lua_setfield(L, -2, "g");
    lua_pushinteger(L, c.b);
    lua_setfield(L, -2, "b");
    lua_pushinteger(L, c.a);
    lua_setfield(L, -2, "a");
    lv::PushMeta(L, lv::kColor32);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kColor32, [](lv::Kind k) { return k == lv::kColor; }, {"r", "g", "b", "a"});
  }
  // Bytes: rounded to the nearest integer and clamped to 0..255; a Color converts as in C++.
  static C Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Color32");
    float r = 0, g = 0, b = 0, a = 0;
    lv::Field(L, idx, "r", r);
    lv::Field(L, idx, "g", g);
    lv::Field(L, idx, "b", b);
    lv::Field(L, idx, "a", a);
    if (lv::KindOf(L, idx) == lv::kColor) return C(qz::engine::Color(r, g, b, a));
    return {lv::ToByte(r), lv::ToByte(g), lv::ToByte(b), lv::ToByte(a)};
  }
};

template <>
struct Stack<qz::engine::Rect> {
  using R = qz::engine::Rect;
  static constexpr const char* kLuaName = "Rect";
  static void Push(lua_State* L, const R& r) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 4);
    lv::SetField(L, "x", r.x);
    lv::SetField(L, "y", r.y);
    lv::SetField(L, "width", r.width);
    lv::SetField(L, "height", r.height);
    lv::PushMeta(L, lv::kRect);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    return lv::Score(L, idx, lv::kRect, [](lv::Kind) { return false; }, {"x", "y", "width", "height"});
  }
  static R Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Rect");
    R r;
    lv::Field(L, idx, "x", r.x);
    lv::Field(L, idx, "y", r.y);
    lv::Field(L, idx, "width", r.width);
    lv::Field(L, idx, "height", r.height);
    return r;
  }
};

template <>
struct Stack<qz::engine::Ray> {
  using R = qz::engine::Ray;
  static constexpr const char* kLuaName = "Ray";
  static void Push(lua_State* L, const R& r) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 2);
    Stack<qz::engine::Vector3>::Push(L, r.origin);
    lua_setfield(L, -2, "origin");
    Stack<qz::engine::Vector3>::Push(L, r.direction);
    lua_setfield(L, -2, "direction");
    lv::PushMeta(L, lv::kRay);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (lua_type(L, idx) != LUA_TTABLE) return kNoMatch;
    const lv::Kind k = lv::KindOf(L, idx);
    if (k != lv::kNone) return k == lv::kRay ? kExact : kNoMatch;
    idx = lua_absindex(L, idx);
    lua_getfield(L, idx, "origin");
    lua_getfield(L, idx, "direction");
    const bool ok = Stack<qz::engine::Vector3>::Match(L, -2) != kNoMatch && Stack<qz::engine::Vector3>::Match(L, -1) != kNoMatch;
    lua_pop(L, 2);
    return ok ? kNear : kNoMatch;
  }
  // The direction is normalised (a script may have changed it).
  static R Get(lua_State* L, int idx) {
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Ray");
    idx = lua_absindex(L, idx);
    lua_getfield(L, idx, "origin");
    lua_getfield(L, idx, "direction");
    R r(Stack<qz::engine::Vector3>::Get(L, -2), Stack<qz::engine::Vector3>::Get(L, -1));
    lua_pop(L, 2);
    return r;
  }
};

template <>
struct Stack<qz::engine::Plane> {
  using P = qz::engine::Plane;
  static constexpr const char* kLuaName = "Plane";
  static void Push(lua_State* L, const P& p) {
    namespace lv = qz::engine::lua_values;
    lua_createtable(L, 0, 2);
    Stack<qz::engine::Vector3>::Push(L, p.normal);
    lua_setfield(L, -2, "normal");
    lv::SetField(L, "distance", p.distance);
    lv::PushMeta(L, lv::kPlane);
    lua_setmetatable(L, -2);
  }
  static int Match(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (lua_type(L, idx) != LUA_TTABLE) return kNoMatch;
    const lv::Kind k = lv::KindOf(L, idx);
    if (k != lv::kNone) return k == lv::kPlane ? kExact : kNoMatch;
    idx = lua_absindex(L, idx);
    float d = 0;
    lua_getfield(L, idx, "normal");
    const bool ok = Stack<qz::engine::Vector3>::Match(L, -1) != kNoMatch && lv::Field(L, idx, "distance", d);
    lua_pop(L, 1);
    return ok ? kNear : kNoMatch;
  }
  // The normal is taken as it stands (a script may have set any vector).
  static P Get(lua_State* L, int idx) {
    namespace lv = qz::engine::lua_values;
    if (Match(L, idx) == kNoMatch) detail::ArgTypeError(L, idx, "Plane");
    idx = lua_absindex(L, idx);
    P p;
    lua_getfield(L, idx, "normal");
    p.normal = Stack<qz::engine::Vector3>::Get(L, -1);
    lua_pop(L, 1);
    lv::Field(L, idx, "distance", p.distance);
    return p;
  }
};

}  // namespace qz::lua
