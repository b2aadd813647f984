// Registers the VM's builtin protobuf module under "pb" (the host's creation step).
#pragma once

namespace qz::lua {
class Vm;
}

namespace LuaUsage {

void RegisterBuiltinPb(qz::lua::Vm& vm);

}  // namespace LuaUsage
