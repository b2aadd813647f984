// Script bindings of the crash report line:
//   CrashReportBehaviour (a component: RegLog, UnRegLog),
//   LuaUsage.PlatformTransfer.PostException(name, reason, stacktrace),
//   LuaUsage.PostExceptionInfo (constructor; cmd, method, type, name, reason, stack, kv)
// (each also under CS.). Add it once with qz::lua::Bindings::Add(&RegisterPlatformCrashLua), after
// qz::engine::RegisterEngineLua, whose Component the crash hook extends.
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterPlatformCrashLua(qz::lua::Registry& r);

// The pieces, one per class (each in its <class>_lua.cpp).
void RegisterCrashReportBehaviourLua(qz::lua::Registry& r);
void RegisterPlatformTransferLua(qz::lua::Registry& r);
void RegisterPostExceptionInfoLua(qz::lua::Registry& r);
