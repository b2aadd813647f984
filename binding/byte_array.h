// System.Bytes: a byte array value for scripts.
//
// Bound functions take bytes (std::vector<uint8_t>, std::span<const uint8_t>) from plain Lua
// strings, and so do text parameters; where a text form and a byte form of one name take the same
// number of arguments, a plain string reaches the form declared first (the text form). A
// System.Bytes value is refused by text parameters, so it reaches the byte form:
//
//   local raw = Tools.QZEnctryptTools.DES3Encrypt(System.Bytes("\0\1\2"), key)  -- byte form
//   local text = Tools.QZEnctryptTools.DES3Encrypt("abc", key)                  -- text form
//
// System.Bytes(s) copies the bytes of the Lua string s (or of another System.Bytes value);
// tostring(b) gives them back as a Lua string, #b is their count, and two values are == when their
// bytes are. Byte results of bound functions stay plain Lua strings.
#pragma once

#include <lua.hpp>

namespace qz::lua::detail {

// Makes the value type in a new state and pushes its class table (callable: System.Bytes(s)).
void OpenByteArray(lua_State* L);

}  // namespace qz::lua::detail
