/*
 * Anchors Lua values in the registry for C++ refs, reads fields, and turns failed protected calls
 * into LuaError. FromStack stores a value with luaL_ref and puts the number in a RefSlot that
 * copies of the ref share; Push fetches it back by that number, and the last copy hands the number
 * to the Vm. Field reads try raw access first and enter a protected call where a metamethod may
 * run. The helpers that throw leave their values on the Lua stack, so callers hold a StackGuard.
 */
#include "binding/lua_ref.h"

#include <cxxabi.h>

#include <cstdlib>

#include "binding/vm.h"

namespace qz::lua {

namespace detail {

// Runs on whichever thread drops the last copy, so it hands the number to the Vm and makes no Lua
// call itself. The vm member is destroyed after this body, which keeps the Vm alive through
// ReleaseRef even when this slot was its last owner.
RefSlot::~RefSlot() {
  if (ref != LUA_NOREF && ref != LUA_REFNIL) vm->ReleaseRef(ref);
}

// Call this after one of the inline UsableState tests has failed: the last throw is reached by
// elimination and tests nothing.
void ThrowUnusable(const RefSlot* slot) {
  if (slot == nullptr) throw LuaError("use of an empty Lua reference");
  if (slot->state->L_ == nullptr) throw LuaError("the Lua VM is closed");
  throw LuaError("the Lua VM was used off its own thread");
}

lua_State* UsableState(const Vm* vm) {
  if (!vm) throw LuaError("use of an empty Lua reference");
  if (vm->IsClosed()) throw LuaError("the Lua VM is closed");
  if (!vm->IsOwnerThread()) throw LuaError("the Lua VM was used off its own thread");
  return vm->L();
}

// Runs inside the failing call with the error value at index 1. It returns a string for every kind
// of error value, which lets ProtectedCall split message from traceback. Level 1 leaves this
// handler out of the trace.
int Traceback(lua_State* L) {
  const char* msg = nullptr;
  if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
    msg = lua_tostring(L, 1);
  } else if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
    msg = lua_tostring(L, -1);
  } else {
    msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, msg, 1);
  return 1;
}

namespace {

int GetField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// __cxa_demangle returns a malloc'd buffer, hence the free; "i" becomes "int". A name it rejects
// is returned unchanged.
std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string s = (status == 0 && out != nullptr) ? out : name;
  std::free(out);
  return s;
}

}  // namespace

void ProtectedCall(lua_State* L, int nargs, int nresults, int msgh) {
  int status = lua_pcall(L, nargs, nresults, msgh);
  if (status == LUA_OK) return;
  size_t n = 0;
  // The text is copied out before the throw, because the caller's StackGuard pops the error value
  // during unwinding.
  const char* s = lua_tolstring(L, -1, &n);
  std::string full = s != nullptr ? std::string(s, n) : std::string("(error object is not a string)");
  static constexpr std::string_view kMark = "\nstack traceback:";
  // The last mark is the one our handler added; an earlier one belongs to an error text that
  // already carried a trace. "bad\nstack traceback:\n..." gives the message "bad" and a traceback
  // starting at "stack", the + 1 dropping the newline. With msgh 0 there is usually no mark and
  // the whole text is the message.
  auto pos = full.rfind(kMark);
  if (pos == std::string::npos) throw LuaError(full);
  throw LuaError(full.substr(0, pos), full.substr(pos + 1));
}

void ProtectedGetField(lua_State* L, int idx, std::string_view key) {
  // Made absolute because the pushes below would shift a relative index.
  idx = lua_absindex(L, idx);
  if (lua_type(L, idx) == LUA_TTABLE && !lua_getmetatable(L, idx)) {
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, idx);
    return;
  }
  if (lua_type(L, idx) == LUA_TTABLE) lua_pop(L, 1);  // the metatable
  if (lua_type(L, idx) != LUA_TTABLE && lua_type(L, idx) != LUA_TUSERDATA) {
    lua_pushnil(L);
    return;
  }
  // The lookup runs in a C function under lua_pcall, so an error raised by __index comes back as
  // LuaError instead of reaching the panic handler.
  lua_pushcfunction(L, &GetField);
  lua_pushvalue(L, idx);
  lua_pushlstring(L, key.data(), key.size());
  ProtectedCall(L, 2, 1, 0);
}

void ProtectedGetIndex(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  if (lua_type(L, idx) == LUA_TTABLE && !lua_getmetatable(L, idx)) {
    lua_rawget(L, idx);
    return;
  }
  if (lua_type(L, idx) == LUA_TTABLE) lua_pop(L, 1);  // the metatable
  if (lua_type(L, idx) != LUA_TTABLE && lua_type(L, idx) != LUA_TUSERDATA) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  // The call leaves its result just above the key; removing the key then moves the result into the
  // key's place.
  int key = lua_gettop(L);
  lua_pushcfunction(L, &GetField);
  lua_pushvalue(L, idx);
  lua_pushvalue(L, key);
  ProtectedCall(L, 2, 1, 0);
  lua_remove(L, key);
}

namespace {

// Beyond this many __index tables the protected read takes over (and reports a loop as the VM does).
constexpr int kMaxRawIndexChain = 16;

// t[key] for the table at idx with the key on top of the stack (replaced by the value); returns
// the value's type. The raw read comes first: a value the table holds itself is what any read
// gives, metatable or not.
int IndexTable(lua_State* L, int idx) {
  const int key = lua_gettop(L);
  lua_pushvalue(L, key);
  int type = lua_rawget(L, idx);  // key + 1
  if (type != LUA_TNIL) {
    lua_replace(L, key);
    return type;
  }
  if (!lua_getmetatable(L, idx)) {
    lua_replace(L, key);  // the nil
    return LUA_TNIL;
  }
  // key + 1: the table being read; key + 2: its metatable
  lua_pushvalue(L, idx);
  lua_replace(L, key + 1);
  // On entry to each pass key + 1 holds the table being read, key + 2 its metatable, and nothing
  // lies above. The original key stays at key for the next raw read and for the fallback.
  for (int depth = 0; depth < kMaxRawIndexChain; ++depth) {
    lua_pushstring(L, "__index");
    const int handler = lua_rawget(L, key + 2);  // key + 3
    if (handler == LUA_TNIL) {
      lua_settop(L, key);
      lua_pushnil(L);
      lua_replace(L, key);
      return LUA_TNIL;
    }
    if (handler != LUA_TTABLE) break;  // a function or another value: the VM's own read decides
    lua_replace(L, key + 1);
    lua_settop(L, key + 1);
    lua_pushvalue(L, key);
    type = lua_rawget(L, key + 1);  // key + 2
    if (type != LUA_TNIL) {
      lua_replace(L, key);
      lua_settop(L, key);
      return type;
    }
    lua_pop(L, 1);
    if (!lua_getmetatable(L, key + 1)) {
      lua_settop(L, key);
      lua_pushnil(L);
      lua_replace(L, key);
      return LUA_TNIL;
    }
  }
  // The key is alone on top again, so the protected read starts over from the first table.
  lua_settop(L, key);
  ProtectedGetIndex(L, idx);
  return lua_type(L, -1);
}

}  // namespace

int GetTableField(lua_State* L, int idx, const char* name) {
  lua_pushstring(L, name);
  return IndexTable(L, idx);
}

int GetTableField(lua_State* L, int idx, std::string_view name) {
  lua_pushlstring(L, name.data(), name.size());
  return IndexTable(L, idx);
}

void ThrowBadResult(lua_State* L, int idx, const char* what) {
  throw LuaError("bad result: " + Demangle(what) + " expected, got " + luaL_typename(L, idx));
}

}  // namespace detail

LuaRef LuaRef::FromStack(lua_State* L, int idx) {
  Vm& vm = Vm::From(L);
  LuaRef r;
  int type = lua_type(L, idx);
  // A nil ref still gets a slot object, so it passes UsableState where a default-constructed ref
  // throws.
  if (type == LUA_TNONE || type == LUA_TNIL) {
    r.slot_ = std::make_shared<const detail::RefSlot>(vm.shared_from_this(), &vm.state(), LUA_REFNIL, LUA_TNIL, nullptr);
    r.state_ = &vm.state();
    r.ref_ = LUA_REFNIL;
    r.type_ = LUA_TNIL;
    return r;
  }
  // Numbers and booleans keep a null id, so two refs made separately from the number 5 compare
  // unequal, while copies of one ref compare equal.
  const void* id = nullptr;
  if (type == LUA_TTABLE || type == LUA_TFUNCTION || type == LUA_TUSERDATA || type == LUA_TTHREAD ||
      type == LUA_TLIGHTUSERDATA || type == LUA_TSTRING) {
    id = lua_topointer(L, idx);
  }
  // luaL_ref pops what it stores; the extra copy leaves the caller's value in place.
  lua_pushvalue(L, idx);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  r.slot_ = std::make_shared<const detail::RefSlot>(vm.shared_from_this(), &vm.state(), ref, type, id);
  r.state_ = &vm.state();
  r.ref_ = ref;
  r.type_ = type;
  return r;
}

const void* LuaRef::Identity() const { return slot_ ? slot_->id : nullptr; }
std::shared_ptr<Vm> LuaRef::vm() const { return slot_ ? slot_->vm : nullptr; }
Vm* LuaRef::vm_ptr() const noexcept { return slot_ ? slot_->vm.get() : nullptr; }

void LuaRef::Push(lua_State* L) const {
  if (IsNil()) {
    lua_pushnil(L);
    return;
  }
  // A registry number has meaning in its own VM alone; in another it could fetch an unrelated
  // value.
  if (&Vm::From(L) != slot_->vm.get()) throw LuaError("a Lua value of another VM was used");
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

bool operator==(const LuaRef& a, const LuaRef& b) {
  if (a.IsNil() && b.IsNil()) return true;
  if (a.slot_ == b.slot_) return true;
  // Also guards the lines below, since a ref without a slot counts as nil.
  if (a.IsNil() || b.IsNil()) return false;
  return a.slot_->vm == b.slot_->vm && a.slot_->type == b.slot_->type && a.slot_->id != nullptr &&
         a.slot_->id == b.slot_->id;
}

LuaFunction::LuaFunction(LuaRef r) : LuaRef(std::move(r)) {
  // r has been moved from, so the test reads this object's own type.
  int t = Type();
  if (t != LUA_TNIL && t != LUA_TFUNCTION) {
    throw LuaError(std::string("function expected, got ") + lua_typename(nullptr, t));
  }
}

LuaTable::LuaTable(LuaRef r) : LuaRef(std::move(r)) {
  int t = Type();
  if (t != LUA_TNIL && t != LUA_TTABLE) {
    throw LuaError(std::string("table expected, got ") + lua_typename(nullptr, t));
  }
}

// Expects the looked-up value on top and leaves it there when it is callable.
void LuaTable::RequireCallable(lua_State* L, std::string_view name) {
  if (lua_isfunction(L, -1)) return;
  if (luaL_getmetafield(L, -1, "__call") != LUA_TNIL) {
    lua_pop(L, 1);
    return;
  }
  throw LuaError("no such function " + std::string(name));
}

// Stricter than CallMethod: a table with __call can be called there but gives false here.
bool LuaTable::HasFunction(std::string_view name) const {
  lua_State* L = detail::UsableState(vm_ptr());
  detail::StackGuard guard(L);
  Push(L);
  detail::ProtectedGetField(L, -1, name);
  return lua_isfunction(L, -1);
}

std::size_t LuaTable::Length() const {
  lua_State* L = detail::UsableState(vm_ptr());
  detail::StackGuard guard(L);
  Push(L);
  return lua_rawlen(L, -1);
}

}  // namespace qz::lua
