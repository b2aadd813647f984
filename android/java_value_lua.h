// Java values in Lua (include in a *_lua.cpp that passes JavaValue or JavaObject).
//
// Lua -> Java: nil -> null; boolean -> boolean; an integer -> int when it fits in 32 bits, else
// long; a float -> double; a string -> String; a table -> an array by its elements 1..n (the
// first nil ends it): all integers -> int[], all strings -> String[], all booleans -> boolean[]
// (an empty table is an empty int[]); an AndroidJavaObject -> that object; a proxy (any class
// deriving from AndroidJavaProxy) -> that proxy. Anything else is an argument error.
// The bridge then widens as Java does (int -> long, float, double), so a Lua integer also reaches
// a long, float or double parameter.
//
// Java -> Lua: null -> nil, numbers and booleans as such, strings, arrays as sequences, objects
// as AndroidJavaObject, proxies as their own class.
#pragma once

#include <memory>
#include <optional>

#include "android/java_object.h"
#include "android/java_proxy.h"
#include "android/java_value.h"
#include "binding/stack.h"

namespace qz::android {
// The Lua value at idx as a Java value; with `target`, shaped to that type (an integer as long,
// a number as float, a table as the given array kind). Raises a Lua argument error when the value
// cannot be passed.
JavaValue LuaToJava(lua_State* L, int idx, std::optional<JavaType> target = std::nullopt);
void PushJava(lua_State* L, const JavaValue& v);
}  // namespace qz::android

namespace qz::lua {
template <>
struct Stack<qz::android::JavaValue> {
  static void Push(lua_State* L, const qz::android::JavaValue& v) { qz::android::PushJava(L, v); }
  static int Match(lua_State*, int) { return kLoose; }
  static qz::android::JavaValue Get(lua_State* L, int idx) { return qz::android::LuaToJava(L, idx); }
};
}  // namespace qz::lua
