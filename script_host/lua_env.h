// LuaEnv: what scripts get from LuaEnvManager.LuaEnv. It refers to the VM weakly, so a script that
// keeps it does not keep its own VM alive; once the VM is gone every operation raises an error.
#pragma once

#include <memory>
#include <string>

#include "binding/lua_ref.h"

namespace qz::lua {
class Vm;
}

namespace LuaUsage {

class LuaEnv {
 public:
  explicit LuaEnv(std::weak_ptr<qz::lua::Vm> vm) : vm_(std::move(vm)) {}

  void DoString(const std::string& code, const std::string& chunkname = "chunk") const;
  void Tick() const;
  qz::lua::LuaTable Global() const;

 private:
  std::shared_ptr<qz::lua::Vm> Lock() const;
  std::weak_ptr<qz::lua::Vm> vm_;
};

}  // namespace LuaUsage
