/*
 * Hands the VM the opener OpenPb under the module name pb.
 */
#include "script_host/builtin_pb.h"

#include "binding/modules/pb_module.h"
#include "binding/vm.h"

namespace LuaUsage {

void RegisterBuiltinPb(qz::lua::Vm& vm) { vm.RegisterBuiltin("pb", &qz::lua::modules::OpenPb); }

}  // namespace LuaUsage
