// Per-VM record of the registered classes: names, the base of each class with its pointer
// adjustment, and the registry slots of the Lua tables that make up a class. Internal.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "binding/object_box.h"
#include "binding/vm.h"

namespace qz::lua {

struct ClassInfo {
  std::string name;  // "LuaUsage.SocketTemplate"; the C++ name until the class is placed
  const std::type_info* type = nullptr;
  detail::ClassId base = nullptr;
  void* (*upcast)(void*) = nullptr;
  // Registry slots.
  int meta = LUA_NOREF;          // metatable of instances
  int methods = LUA_NOREF;       // instance methods (chained to the base's)
  int getters = LUA_NOREF;       // property getters (chained)
  int setters = LUA_NOREF;       // property setters (chained)
  int table = LUA_NOREF;         // the class table (static methods)
  int static_getters = LUA_NOREF;
  int static_setters = LUA_NOREF;
};

struct Vm::Classes {
  std::unordered_map<detail::ClassId, ClassInfo> infos;
  // The registered class of each C++ type, for pushing an object as its dynamic class.
  std::unordered_map<std::type_index, detail::ClassId> by_type;
  int cache = LUA_NOREF;            // weak-valued table: object pointer -> userdata
  int unbound_meta = LUA_NOREF;     // metatable for objects of classes never registered
  int set_meta = LUA_NOREF;         // metatable of overload-set userdata

  ClassInfo* Find(detail::ClassId id) {
    auto it = infos.find(id);
    return it == infos.end() ? nullptr : &it->second;
  }
};

}  // namespace qz::lua
