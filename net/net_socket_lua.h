// Script access to the socket, the connection object and the script-facing connection:
// Sockets.QZSocketType (also LuaUsage.QZSocketType), Sockets.AddressFamily, Sockets.IPEndPoint,
// Sockets.ISocketBase, Sockets.QZSocket, Sockets.QZSocketTemplate and LuaUsage.SocketTemplate (also
// under CS). Needs the packet layer's set (RegisterNetPacketLua) for the types it passes around.
//
// Script functions never run off the main thread: the callbacks a script registers on a QZSocket
// and the handlers it gives a QZSocketTemplate are posted with LuaEnvManager.RunInMain (dropped
// when the host is not alive), as SocketTemplate does for its own.
//
// Send forms from scripts: a Lua string (or nil) picks a byte-array body, an integer the integer
// form (handle code, reserve), a NetMessageHead object a record body, a function a response handler.
#pragma once

#include "binding/registry.h"

// Registers every class above. Add it with qz::lua::Bindings::Add.
void RegisterNetSocketLua(qz::lua::Registry& r);

namespace net_lua_detail {
void RegisterQZSocketLua(qz::lua::Registry& r);
void RegisterQZSocketTemplateLua(qz::lua::Registry& r);
void RegisterSocketTemplateLua(qz::lua::Registry& r);
}  // namespace net_lua_detail
