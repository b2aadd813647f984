/*
 * Fills a Lua table with the scene objects listed in _Injections, either a new table from the
 * script host's VM or one the caller passes in; the first way ends in the second.
 */
#include "script_host/scene_object_holder.h"

#include <stdexcept>

#include "engine/engine_lua.h"  // scene objects go into tables as handles

#include "engine/scene_object.h"
#include "binding/vm.h"
#include "script_host/lua_env_manager.h"

namespace LuaUsage {

qz::lua::LuaTable SceneObjectHolder::GetObjects() const {
  auto host = LuaEnvManager::Instance();
  std::shared_ptr<qz::lua::Vm> vm = host ? host->LuaEnv() : nullptr;
  if (!vm) throw std::logic_error("GetObjects: the script host has no VM");
  qz::lua::LuaTable tab = vm->NewTable();
  GetObjectsWithTab(tab);
  return tab;
}

void SceneObjectHolder::GetObjectsWithTab(const qz::lua::LuaTable& tab) const {
  if (tab.IsNil()) throw std::invalid_argument("GetObjectsWithTab: the table is nil");
  // Both checks come before the first Set, so a refused call leaves the table unchanged.
  if (!_Injections) throw std::logic_error("GetObjectsWithTab: _Injections is not set");
  for (const Injection& injection : *_Injections) tab.Set(injection.name, injection.value);
}

}  // namespace LuaUsage
