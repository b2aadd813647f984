/*
 * Builds the Lua side of bound classes, enums and free functions. A class gets separate tables for
 * methods, getters and setters, held by registry refs in its ClassInfo and captured by the
 * metamethod closures, so members added later show up without rebuilding anything. EnsureClass has
 * to run before the other class calls, which throw for an unknown id. Inheritance links the member
 * tables of a class to those of its base, and namespaces are reachable both as globals and under
 * CS.
 */
#include "binding/registry.h"

#include <string>

#include "binding/vm_classes.h"

namespace qz::lua::detail {

void FillObjectMeta(lua_State* L);  // object_box.cpp

namespace {

// Throws instead of returning null, so callers can use the result unchecked.
ClassInfo& InfoOf(Vm& vm, ClassId cls) {
  ClassInfo* info = vm.classes().Find(cls);
  if (info == nullptr) throw LuaError("class used before it was registered");
  return *info;
}

int NewRefTable(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

// __index of instances. Upvalues: methods, getters.
int InstanceIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  // lua_gettable follows the chain to base classes, so an inherited method is found before the
  // getters are tried. A base method `size` therefore hides a derived getter `size`.
  if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  // An unknown name returns the nil that the lookup left on the stack.
  if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TNIL) return 1;
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// __newindex of instances. Upvalue: setters.
int InstanceNewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TNIL) {
    const char* cls = luaL_getmetafield(L, 1, "__name") == LUA_TSTRING ? lua_tostring(L, -1) : "object";
    // luaL_tolstring also renders keys that are not strings. A property with a getter but no
    // setter ends up here too.
    return luaL_error(L, "cannot set '%s' of %s: no such writable member", luaL_tolstring(L, 2, nullptr), cls);
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 3);
  lua_call(L, 2, 0);
  return 0;
}

// __index of class tables. Upvalues: static getters, class id (light userdata).
int StaticIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  // Lua calls this only when the class table lacks the key, so static methods, stored in that
  // table, come before static getters.
  if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) {
    lua_call(L, 0, 1);
    return 1;
  }
  lua_pop(L, 1);
  auto cls = static_cast<ClassId>(lua_touserdata(L, lua_upvalueindex(2)));
  ClassInfo* info = Vm::From(L).classes().Find(cls);
  // Inherited static getters were already found through their chained tables. This step is for
  // inherited static methods: they live in the base's class table, whose own __index continues
  // upwards. The base is read at call time because it may be set after this closure is made.
  if (info != nullptr && info->base != nullptr) {
    ClassInfo* base = Vm::From(L).classes().Find(info->base);
    if (base != nullptr) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, base->table);
      lua_pushvalue(L, 2);
      lua_gettable(L, -2);
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

// __newindex of class tables. Upvalue: static setters.
int StaticNewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TNIL) {
    return luaL_error(L, "cannot set static '%s': no such writable member", luaL_tolstring(L, 2, nullptr));
  }
  lua_pushvalue(L, 3);
  lua_call(L, 1, 0);
  return 0;
}

// Stands under __call until a constructor is added. Argument 1 is the class table, whose metatable
// has no __name before PlaceClass.
int NoConstructor(lua_State* L) {
  const char* cls = luaL_getmetafield(L, 1, "__name") == LUA_TSTRING ? lua_tostring(L, -1) : "this class";
  return luaL_error(L, "%s has no constructor", cls);
}

// Enum helper: __CastFrom(x). Upvalue: the enum table.
int EnumCastFrom(lua_State* L) {
  if (lua_isinteger(L, 1)) {
    lua_settop(L, 1);
    return 1;
  }
  // A float passes only if it has an exact integer value: 3.0 gives 3, 3.5 is an error. Integers
  // are not compared with the enum's own values.
  if (lua_type(L, 1) == LUA_TNUMBER) {
    int ok = 0;
    lua_Integer v = lua_tointegerx(L, 1, &ok);
    if (!ok) return luaL_argerror(L, 1, "not an integral value");
    lua_pushinteger(L, v);
    return 1;
  }
  if (lua_type(L, 1) == LUA_TSTRING) {
    lua_pushvalue(L, 1);
    // Requiring a number keeps helper entries such as "__names", which holds a table, from passing
    // as enum values. The string "3" is looked up as a name, not converted.
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TNUMBER) return 1;
    return luaL_error(L, "no enum value named '%s'", lua_tostring(L, 1));
  }
  return luaL_typeerror(L, 1, "integer or name");
}

// Sets t[name] = the value on top of the stack (popped), t the namespace table; for the global
// namespace also CS[name].
void SetInNamespace(Vm& vm, std::string_view ns, std::string_view name) {
  lua_State* L = vm.L();
  // An absolute index, since the pushes below would shift a relative one.
  int value = lua_gettop(L);
  NamespaceTable(vm, ns).Push(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, value);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  if (ns.empty()) {
    lua_getglobal(L, "CS");
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// Chains table `derived` to `base` through a metatable with __index (and, for setters, the
// lookup through lua_gettable follows the same chain).
void ChainTables(lua_State* L, int derived, int base) {
  // `derived` and `base` are registry refs, not stack positions. The link is live: a member added
  // to the base later is visible through the derived table, but only to lookups that honour
  // metatables.
  lua_rawgeti(L, LUA_REGISTRYINDEX, derived);
  lua_newtable(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, base);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

}  // namespace

LuaTable NamespaceTable(Vm& vm, std::string_view ns) {
  lua_State* L = vm.L();
  StackGuard guard(L);
  lua_pushglobaltable(L);
  if (ns.empty()) return LuaTable(LuaRef::FromStack(L, -1));
  lua_getglobal(L, "CS");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "CS");
  }
  // Stack: plain parent, CS parent.
  size_t start = 0;
  // Walks one name part per round. For "a.b" the first round finds or creates a under both
  // parents; the second does the same for b, with a as both parents. An existing plain table is
  // preferred, then the one under CS, then a new one.
  while (true) {
    size_t dot = ns.find('.', start);
    std::string part(ns.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    // Catches "a..b" as well as a leading or trailing dot.
    if (part.empty()) throw LuaError("bad namespace name '" + std::string(ns) + "'");
    lua_getfield(L, -2, part.c_str());
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_getfield(L, -1, part.c_str());
      if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
      }
    }
    // Same table in both places.
    lua_pushvalue(L, -1);
    // The copy just pushed counts in the offsets, so -4 is the plain parent here. lua_setfield
    // pops the copy, and after the next push -3 is the CS parent.
    lua_setfield(L, -4, part.c_str());
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, part.c_str());
    lua_remove(L, -3);
    lua_remove(L, -2);
    lua_pushvalue(L, -1);
    // Stack: table, table (both parents for the next step).
    if (dot == std::string_view::npos) return LuaTable(LuaRef::FromStack(L, -1));
    start = dot + 1;
  }
}

void EnsureClass(Vm& vm, ClassId cls, const std::type_info& type) {
  // Makes repeated calls harmless: refs, members and name of a known class stay untouched.
  if (vm.classes().Find(cls) != nullptr) return;
  lua_State* L = vm.L();
  StackGuard guard(L);
  ClassInfo info;
  // A provisional name from the compiler; PlaceClass replaces it with the script name.
  info.name = type.name();
  info.type = &type;
  info.methods = NewRefTable(L);
  info.getters = NewRefTable(L);
  info.setters = NewRefTable(L);
  info.static_getters = NewRefTable(L);
  info.static_setters = NewRefTable(L);

  lua_newtable(L);
  // Puts __gc in place before any userdata gets this metatable; Lua marks an object for
  // finalization only if the field exists at that moment.
  FillObjectMeta(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.getters);
  lua_pushcclosure(L, &InstanceIndex, 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.setters);
  lua_pushcclosure(L, &InstanceNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  info.meta = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);  // the class table
  lua_newtable(L);  // its metatable
  lua_pushcfunction(L, &NoConstructor);
  lua_setfield(L, -2, "__call");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.static_getters);
  lua_pushlightuserdata(L, const_cast<void*>(cls));
  lua_pushcclosure(L, &StaticIndex, 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.static_setters);
  lua_pushcclosure(L, &StaticNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  info.table = luaL_ref(L, LUA_REGISTRYINDEX);

  // infos serves lookup by class id; by_type lets DynamicClass go from a C++ runtime type to the
  // id.
  vm.classes().infos.emplace(cls, std::move(info));
  vm.classes().by_type.emplace(std::type_index(type), cls);
}

// Namespace "a.b" and name "C" give "a.b.C". The name goes into two metatables: the instances' one
// for type errors and tostring, the class table's one for the constructor error.
void PlaceClass(Vm& vm, ClassId cls, std::string_view ns, std::string_view name) {
  ClassInfo& info = InfoOf(vm, cls);
  info.name = ns.empty() ? std::string(name) : std::string(ns) + "." + std::string(name);
  lua_State* L = vm.L();
  StackGuard guard(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.meta);
  lua_pushstring(L, info.name.c_str());
  lua_setfield(L, -2, "__name");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.table);
  lua_getmetatable(L, -1);
  lua_pushstring(L, info.name.c_str());
  lua_setfield(L, -2, "__name");
  // Leaves the class table on top, where SetInNamespace takes and pops it.
  lua_pop(L, 1);
  SetInNamespace(vm, ns, name);
}

// `upcast` must turn a pointer to cls into a pointer to base; CastUp relies on it. The class
// tables themselves are not chained, as StaticIndex reaches the base's through info.base.
// Constructors are not inherited.
void SetBase(Vm& vm, ClassId cls, ClassId base, void* (*upcast)(void*)) {
  ClassInfo& info = InfoOf(vm, cls);
  ClassInfo& b = InfoOf(vm, base);
  info.base = base;
  info.upcast = upcast;
  lua_State* L = vm.L();
  StackGuard guard(L);
  ChainTables(L, info.methods, b.methods);
  ChainTables(L, info.getters, b.getters);
  ChainTables(L, info.setters, b.setters);
  ChainTables(L, info.static_getters, b.static_getters);
  ChainTables(L, info.static_setters, b.static_setters);
}

void AddMember(Vm& vm, ClassId cls, MemberKind kind, std::string_view name, std::unique_ptr<OverloadSet> set) {
  ClassInfo& info = InfoOf(vm, cls);
  lua_State* L = vm.L();
  StackGuard guard(L);
  switch (kind) {
    case MemberKind::Method: lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods); break;
    case MemberKind::StaticMethod: lua_rawgeti(L, LUA_REGISTRYINDEX, info.table); break;
    case MemberKind::Getter:
      lua_rawgeti(L, LUA_REGISTRYINDEX, info.getters);
      set->arg_base = 1;
      break;
    case MemberKind::Setter:
      lua_rawgeti(L, LUA_REGISTRYINDEX, info.setters);
      set->arg_base = 1;
      break;
    case MemberKind::StaticGetter: lua_rawgeti(L, LUA_REGISTRYINDEX, info.static_getters); break;
    case MemberKind::StaticSetter: lua_rawgeti(L, LUA_REGISTRYINDEX, info.static_setters); break;
    case MemberKind::Constructor:
      lua_rawgeti(L, LUA_REGISTRYINDEX, info.table);
      // Lua looks for __call in the metatable, so the constructor set goes there and not into the
      // class table.
      lua_getmetatable(L, -1);
      name = "__call";
      // Copies the name as it is now, so PlaceClass has to come first for errors to show the
      // script name.
      set->name = info.name;
      set->arg_base = set->first - 1;
      break;
  }
  int target = lua_gettop(L);
  lua_pushlstring(L, name.data(), name.size());
  // The raw lookup ignores the base chain. Otherwise an overload of an inherited method would be
  // appended to the base's set and appear on the base class too.
  lua_rawget(L, target);
  if (OverloadSet* existing = ToOverloadSet(L, -1)) {
    // Only the candidates move over; the existing set keeps its own name and arg_base.
    for (auto& c : set->candidates) existing->candidates.push_back(std::move(c));
    return;
  }
  lua_pop(L, 1);
  lua_pushlstring(L, name.data(), name.size());
  PushOverloadSet(L, std::move(set));
  lua_rawset(L, target);
}

void AddFunction(Vm& vm, std::string_view ns, std::string_view name, std::unique_ptr<OverloadSet> set) {
  lua_State* L = vm.L();
  StackGuard guard(L);
  NamespaceTable(vm, ns).Push(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  if (OverloadSet* existing = ToOverloadSet(L, -1)) {
    for (auto& c : set->candidates) existing->candidates.push_back(std::move(c));
    return;
  }
  // Drops the namespace table and the old value so that the new set is the top value
  // SetInNamespace expects.
  lua_settop(L, guard.top());
  PushOverloadSet(L, std::move(set));
  SetInNamespace(vm, ns, name);
}

// The table maps names to values, and its __names table maps values back to names. With A = 1 and
// then B = 1 both names work, but __names[1] is "B", the last one written.
void AddEnum(Vm& vm, std::string_view ns, std::string_view name,
             const std::vector<std::pair<std::string, lua_Integer>>& values) {
  lua_State* L = vm.L();
  StackGuard guard(L);
  lua_newtable(L);
  int e = lua_gettop(L);
  lua_newtable(L);
  int names = lua_gettop(L);
  for (const auto& [n, v] : values) {
    lua_pushinteger(L, v);
    lua_setfield(L, e, n.c_str());
    lua_pushstring(L, n.c_str());
    lua_rawseti(L, names, v);
  }
  lua_setfield(L, e, "__names");
  // The helper captures the enum table itself, so its name lookup sees the same entries scripts
  // do.
  lua_pushvalue(L, e);
  lua_pushcclosure(L, &EnumCastFrom, 1);
  lua_setfield(L, e, "__CastFrom");
  SetInNamespace(vm, ns, name);
}

}  // namespace qz::lua::detail
