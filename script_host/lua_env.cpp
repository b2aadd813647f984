#include "script_host/lua_env.h"

#include <stdexcept>

#include "binding/vm.h"

namespace LuaUsage {

std::shared_ptr<qz::lua::Vm> LuaEnv::Lock() const {
  auto vm = vm_.lock();
  if (!vm || vm->IsClosed()) throw std::runtime_error("the Lua environment has been destroyed");
  return vm;
}

void LuaEnv::DoString(const std::string& code, const std::string& chunkname) const { Lock()->DoString(code, chunkname); }

void LuaEnv::Tick() const { Lock()->Tick(); }

qz::lua::LuaTable LuaEnv::Global() const { return Lock()->Globals(); }

}  // namespace LuaUsage
