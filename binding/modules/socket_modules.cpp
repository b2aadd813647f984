#include "binding/modules/socket_modules.h"

// Exported by liblua5.4-socket.so.2 and liblua5.4-mime.so.2 (C linkage).
extern "C" int luaopen_socket_core(lua_State* L);
extern "C" int luaopen_mime_core(lua_State* L);

namespace qz::lua::modules {

lua_CFunction OpenSocketCore() { return luaopen_socket_core; }
lua_CFunction OpenMimeCore() { return luaopen_mime_core; }

}  // namespace qz::lua::modules
