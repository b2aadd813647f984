/*
 * Recognizes bound objects among Lua values and converts them to the C++ class a caller wants. A
 * private marker in the metatable identifies a box, and the class graph kept by the VM then
 * decides whether the box's class matches and how its pointer is adjusted. A registry table maps
 * object addresses to userdata, so pushing an object again can reuse the one it has.
 */
#include "binding/object_box.h"

#include <cstdlib>
#include <string>

#include "binding/callable.h"
#include "binding/vm.h"
#include "binding/vm_classes.h"

namespace qz::lua::detail {

namespace {

// Only the address matters: it is a metatable key that no script string can equal.
const char kBoxMarker = 0;

// Lua frees the memory itself; only the destructor is run here, which releases the holder.
int BoxGc(lua_State* L) {
  if (ObjectBox* box = ToBox(L, 1)) box->~ObjectBox();
  return 0;
}

int BoxToString(lua_State* L) {
  ObjectBox* box = ToBox(L, 1);
  const char* name = luaL_getmetafield(L, 1, "__name") == LUA_TSTRING ? lua_tostring(L, -1) : "object";
  if (box != nullptr && box->Get() == nullptr) {
    lua_pushfstring(L, "%s: destroyed", name);
  } else {
    lua_pushfstring(L, "%s: %p", name, box != nullptr ? box->Get() : nullptr);
  }
  return 1;
}

// A destroyed object has no address left to compare, so two different destroyed boxes are unequal.
int BoxEq(lua_State* L) {
  ObjectBox* a = ToBox(L, 1);
  ObjectBox* b = ToBox(L, 2);
  lua_pushboolean(L, a != nullptr && b != nullptr && a->Get() != nullptr && a->Get() == b->Get());
  return 1;
}

// Applies one upcast per level, since a base may sit at another offset inside the object. For C
// derived from B derived from A, asking for A runs two upcasts. Gives nullptr when the chain ends
// before `want`.
void* CastUp(Vm::Classes& classes, ClassId from, void* p, ClassId want) {
  while (p != nullptr && from != want) {
    ClassInfo* info = classes.Find(from);
    if (info == nullptr || info->base == nullptr) return nullptr;
    p = info->upcast(p);
    from = info->base;
  }
  return p;
}

}  // namespace

// Fills the fields every instance metatable has. The table is on top of the stack.
void FillObjectMeta(lua_State* L) {
  lua_pushboolean(L, 1);
  lua_rawsetp(L, -2, &kBoxMarker);
  lua_pushcfunction(L, &BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, &BoxToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, &BoxEq);
  lua_setfield(L, -2, "__eq");
}

ObjectBox* ToBox(lua_State* L, int idx) {
  // lua_getmetatable pushes nothing when it fails, so this return leaves the stack as it was.
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_rawgetp(L, -1, &kBoxMarker);
  bool ours = lua_toboolean(L, -1) != 0;
  // Back at the entry height, so a relative idx such as -1 means the same value again below.
  lua_pop(L, 2);
  return ours ? static_cast<ObjectBox*>(lua_touserdata(L, idx)) : nullptr;
}

bool DerivesFrom(lua_State* L, ClassId from, ClassId want) {
  auto& classes = Vm::From(L).classes();
  while (from != nullptr) {
    if (from == want) return true;
    ClassInfo* info = classes.Find(from);
    from = info != nullptr ? info->base : nullptr;
  }
  return false;
}

// An unregistered dynamic type, or one not linked to `declared` through registered bases, falls
// back to `declared`, because no upcast path would exist.
ClassId DynamicClass(lua_State* L, const std::type_info& dynamic, ClassId declared) {
  auto& classes = Vm::From(L).classes();
  auto it = classes.by_type.find(std::type_index(dynamic));
  if (it == classes.by_type.end() || !DerivesFrom(L, it->second, declared)) return declared;
  return it->second;
}

// Scores are 3 for the exact class, 2 for a derived one and 1 for an accepted nil. A destroyed
// object still matches, as only its class is compared.
int MatchObject(lua_State* L, int idx, ClassId want, bool nil_ok) {
  if (lua_isnoneornil(L, idx)) return nil_ok ? 1 : 0;
  ObjectBox* box = ToBox(L, idx);
  if (box == nullptr) return 0;
  if (box->cls == want) return 3;
  return DerivesFrom(L, box->cls, want) ? 2 : 0;
}

void* ToObject(lua_State* L, int idx, ClassId want) {
  ObjectBox* box = ToBox(L, idx);
  if (box == nullptr) return nullptr;
  void* p = box->Get();
  if (box->cls == want) return p;
  return CastUp(Vm::From(L).classes(), box->cls, p, want);
}

void* CheckObject(lua_State* L, int idx, ClassId want, bool gone_ok) {
  ObjectBox* box = ToBox(L, idx);
  // The class name is looked up only for an error: this runs for every object argument.
  auto name = [L, want] {
    ClassInfo* info = Vm::From(L).classes().Find(want);
    return info != nullptr ? info->name.c_str() : "object";
  };
  if (box == nullptr || (box->cls != want && !DerivesFrom(L, box->cls, want))) {
    luaL_typeerror(L, idx, name());
  }
  void* p = box->Get();
  if (p == nullptr) {
    if (gone_ok) return nullptr;
    // The message stays on the stack while luaL_argerror reads it.
    lua_pushfstring(L, "destroyed %s", name());
    luaL_argerror(L, idx, lua_tostring(L, -1));
  }
  return box->cls == want ? p : CastUp(Vm::From(L).classes(), box->cls, p, want);
}

bool PushCached(lua_State* L, ClassId cls, const void* object) {
  auto& classes = Vm::From(L).classes();
  lua_rawgeti(L, LUA_REGISTRYINDEX, classes.cache);
  lua_rawgetp(L, -1, object);
  // An address alone is not proof: an object and its first member can share one. The entry counts
  // only if it converts to cls and yields this same pointer, which also rejects a destroyed box.
  if (lua_type(L, -1) == LUA_TUSERDATA && ToObject(L, -1, cls) == object) {
    lua_remove(L, -2);
    return true;
  }
  lua_pop(L, 2);
  return false;
}

// The box must be constructed before this call, because __gc and ToBox treat the memory as an
// ObjectBox once the metatable is set. The userdata stays on top.
void AttachClass(lua_State* L, ClassId cls, const void* object) {
  auto& classes = Vm::From(L).classes();
  ClassInfo* info = classes.Find(cls);
  if (info != nullptr) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->meta);
  } else {
    if (classes.unbound_meta == LUA_NOREF) {
      lua_newtable(L);
      FillObjectMeta(L);
      lua_pushliteral(L, "object");
      lua_setfield(L, -2, "__name");
      classes.unbound_meta = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, classes.unbound_meta);
  }
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, classes.cache);
  lua_pushvalue(L, -2);
  lua_rawsetp(L, -2, object);
  lua_pop(L, 1);
}

void ArgTypeError(lua_State* L, int idx, const char* expected) {
  // A bound function called from C (a property setter behind __newindex) has no name in the
  // debug information; the overload set running it knows its own.
  lua_Debug ar;
  // The "f" option pushes the running function, which is why it is found at -1. idx must be
  // positive, since the stack has grown.
  if (lua_getstack(L, 0, &ar) != 0 && lua_getinfo(L, "nf", &ar) != 0 && ar.name == nullptr) {
    if (const OverloadSet* set = ToOverloadSet(L, -1)) {
      const char* got = luaL_getmetafield(L, idx, "__name") == LUA_TSTRING ? lua_tostring(L, -1) : luaL_typename(L, idx);
      luaL_error(L, "bad argument #%d to '%s' (%s expected, got %s)", idx, set->name.c_str(), expected, got);
    }
  }
  luaL_typeerror(L, idx, expected);
  std::abort();  // not reached: luaL_typeerror raises
}

}  // namespace qz::lua::detail
