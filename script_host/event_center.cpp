#include "script_host/event_center.h"

#include "binding/vm.h"
#include "script_host/lua_env_manager.h"

namespace LuaUsage {

void EventCenter::SetLuaDelegate(const std::string& lua_path) {
  auto host = LuaEnvManager::Instance();
  std::shared_ptr<qz::lua::Vm> vm = host ? host->LuaEnv() : nullptr;
  if (!vm) return;
  auto table = vm->GlobalTable(lua_path);
  _Proxy = table ? *table : qz::lua::LuaTable();
}

void EventCenter::Reset() { _Proxy = qz::lua::LuaTable(); }

void EventCenter::DoLuaAction(const std::function<void()>& action) {
  if (action) action();
}

void EventCenter::Update() {
  if (_Proxy.IsNil()) return;
  const qz::lua::LuaTable table = _Proxy;  // the table may reset this component while it runs
  if (table.CallMethod<bool>("Avalide")) table.CallMethod("Tick");
}

}  // namespace LuaUsage
