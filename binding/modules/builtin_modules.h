// The builtin modules of every script VM: "pb" (protobuf) and lua-socket ("socket.core",
// "mime.core" and the path of its Lua parts). Call RegisterBuiltinModules() once at start-up,
// before the first Vm::Create(); calling it again is harmless.
#pragma once

#include <lua.hpp>

#include "binding/modules/pb_module.h"
#include "binding/modules/socket_modules.h"

namespace qz::lua::modules {

// Adds every builtin to the process-wide qz::lua::Builtins list: package.preload entries "pb",
// "socket.core", "mime.core", and lua-socket's script folder to package.path.
void RegisterBuiltinModules();

}  // namespace qz::lua::modules
