// The socket module of the script VM: Debian's lua-socket 3.1.0 for Lua 5.4, linked into the
// program. Its C parts are builtins ("socket.core", "mime.core"); its Lua parts ("socket",
// "socket.http", "socket.url", "ltn12", "mime", ...) stay in the package's folder, which the VM's
// package.path names explicitly (kLuaSocketScriptDir), so nothing is looked up in "./".
#pragma once

#include <lua.hpp>

namespace qz::lua::modules {

// Folder of lua-socket's Lua parts (a "?.lua" template under it finds "socket.http" as
// socket/http.lua).
inline constexpr const char* kLuaSocketScriptDir = "/usr/share/lua/5.4";

// lua_CFunction openers of the C parts.
lua_CFunction OpenSocketCore();
lua_CFunction OpenMimeCore();

}  // namespace qz::lua::modules
