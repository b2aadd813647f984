// A script function run as an engine coroutine (for QZSimpleTask tasks from scripts): each Resume
// resumes a Lua coroutine of the function. A yield with no value waits one frame, a yielded number
// waits that many seconds of engine time, a yielded engine AsyncOperation (a sent web request's
// operation, a scene load) waits until it is done; returning ends the task. A script error ends it with a
// qz::lua::LuaError (the engine logs it).
#pragma once

#include <memory>

#include "binding/lua_ref.h"
#include "engine/coroutine.h"

namespace Tools {

std::shared_ptr<qz::engine::Routine> MakeLuaTaskRoutine(lua_State* L, const qz::lua::LuaFunction& fn);

// The script function behind a routine made by MakeLuaTaskRoutine; null for any other routine.
const qz::lua::LuaFunction* LuaTaskFunction(const qz::engine::Routine* routine);

}  // namespace Tools
