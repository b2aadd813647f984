// The Lua prelude of the value types (Vector2/3/4, Quaternion, Color, Color32, Rect, Ray, Plane): one
// metatable and one class table per type. The chunk returns, per type name, a table
// {meta, class, methods, getters, setters, statics} for the host to extend.
#pragma once

namespace qz::engine::lua_values {

extern const char* const kPrelude;

}  // namespace qz::engine::lua_values
