// LuaRef, LuaTable, LuaFunction: C++ handles on Lua values.
//
// A ref holds a slot in the VM's registry and keeps its Vm alive. Refs are cheap to copy (copies
// share one slot) and may be copied and destroyed on any thread: when the last copy goes away off
// the VM's own thread, the slot is freed at the next Vm::Tick() on the VM's thread. Every other
// operation (Push, Get, Set, Call, ...) runs on the VM's thread only; a call from another thread
// throws LuaError.
//
// Equality is identity of the referenced table, function, userdata or coroutine (two refs made
// from the same function are equal), so a ref works as a key for adding and removing callbacks.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binding/lua_error.h"
#include "binding/name_cache.h"
#include "binding/stack.h"

namespace qz::lua {

class Vm;

namespace detail {
// What refs need to know of their VM on every call (a base of Vm).
struct VmState {
  lua_State* L_ = nullptr;  // nullptr once closed
  std::thread::id owner_;   // the only thread that may use L_
  mutable NameCache names_;  // keys of CallMethod by a literal; VM thread only
};

// One registry slot, shared by the copies of a ref.
struct RefSlot {
  RefSlot(std::shared_ptr<Vm> v, const VmState* s, int r, int t, const void* i)
      : vm(std::move(v)), state(s), ref(r), type(t), id(i) {}
  ~RefSlot();
  RefSlot(const RefSlot&) = delete;
  RefSlot& operator=(const RefSlot&) = delete;

  std::shared_ptr<Vm> vm;
  const VmState* state;
  int ref;
  int type;
  const void* id;
};

[[noreturn]] void ThrowUnusable(const RefSlot* slot);
// The VM's state for a call from C++: throws LuaError when the ref is empty, the VM is closed or
// this is not its thread.
inline lua_State* UsableState(const RefSlot* slot) {
  if (slot == nullptr || slot->state->L_ == nullptr || slot->state->owner_ != std::this_thread::get_id()) {
    ThrowUnusable(slot);
  }
  return slot->state->L_;
}
lua_State* UsableState(const Vm* vm);
// The message handler of protected calls: adds a traceback to the error message.
int Traceback(lua_State* L);
// Pushes the message handler; returns its stack index.
inline int PushTraceback(lua_State* L) {
  lua_pushcfunction(L, &Traceback);
  return lua_gettop(L);
}
// lua_pcall with the message handler at msgh; throws LuaError (message + traceback) on failure.
void ProtectedCall(lua_State* L, int nargs, int nresults, int msgh);
// Pushes t[key] for the table (or indexable value) at idx, in protected mode (metamethods may run).
void ProtectedGetField(lua_State* L, int idx, std::string_view key);
// As ProtectedGetField with the key on top of the stack (replaced by the value).
void ProtectedGetIndex(lua_State* L, int idx);
// Pushes t[name] for the table at the absolute index idx, as a script reads it. The per-call path
// of table operations: a table without a metatable is read raw (no metamethod can run), a chain
// of __index tables is followed with raw reads as the VM itself follows it, and anything else (an
// __index function, a non-table __index, a very long chain) goes through ProtectedGetIndex. No
// protected call and, for a name already in the VM, no allocation on the first two paths.
// Returns the value's type.
int GetTableField(lua_State* L, int idx, const char* name);
int GetTableField(lua_State* L, int idx, std::string_view name);
[[noreturn]] void ThrowBadResult(lua_State* L, int idx, const char* what);

// Restores the stack top when it goes out of scope.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  StackGuard(lua_State* L, int top) : L_(L), top_(top) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;
  int top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
};

template <class R>
struct ResultCount {
  static constexpr int value = 1;
};
template <>
struct ResultCount<void> {
  static constexpr int value = 0;
};
template <class... T>
struct ResultCount<std::tuple<T...>> {
  static constexpr int value = sizeof...(T);
};

template <class T>
T ReadResult(lua_State* L, int idx) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (lua_isinteger(L, idx)) return static_cast<T>(lua_tointegerx(L, idx, nullptr));  // the usual case, fast
  }
  using S = Stack<T>;
  if (S::Match(L, idx) == kNoMatch) ThrowBadResult(L, idx, typeid(T).name());
  return static_cast<T>(S::Get(L, idx));
}

template <class R>
struct Results {
  static R Read(lua_State* L, int first) { return ReadResult<R>(L, first); }
};
template <>
struct Results<void> {
  static void Read(lua_State*, int) {}
};
template <class... T>
struct Results<std::tuple<T...>> {
  static std::tuple<T...> Read(lua_State* L, int first) {
    return ReadAll(L, first, std::index_sequence_for<T...>{});
  }
  template <std::size_t... I>
  static std::tuple<T...> ReadAll(lua_State* L, int first, std::index_sequence<I...>) {
    return std::tuple<T...>{ReadResult<T>(L, first + static_cast<int>(I))...};
  }
};

// Calls the function that sits just above msgh with args; converts the results to R.
template <class R, class... A>
R CallPushed(lua_State* L, int msgh, A&&... args) {
  (Push(L, std::forward<A>(args)), ...);
  ProtectedCall(L, static_cast<int>(sizeof...(A)), ResultCount<R>::value, msgh);
  return Results<R>::Read(L, msgh + 1);
}
}  // namespace detail

class LuaRef {
 public:
  LuaRef() = default;  // nil, bound to no VM

  // A ref to the value at idx (nil gives a ref bound to the VM that reads as nil).
  static LuaRef FromStack(lua_State* L, int idx);

  bool IsNil() const { return !slot_ || type_ == LUA_TNIL; }
  int Type() const { return slot_ ? type_ : LUA_TNIL; }  // LUA_TNIL, LUA_TTABLE, LUA_TFUNCTION, ...
  bool IsTable() const { return Type() == LUA_TTABLE; }
  bool IsFunction() const { return Type() == LUA_TFUNCTION; }
  // Identity of the referenced object (nullptr for nil, numbers and booleans).
  const void* Identity() const;
  std::shared_ptr<Vm> vm() const;
  // The VM without touching the ownership count (nullptr for a default-constructed ref).
  Vm* vm_ptr() const noexcept;

  // Pushes the value (nil when empty). VM thread only.
  void Push(lua_State* L) const;
  // The value converted to T; throws LuaError when it does not convert.
  template <class T>
  T As() const {
    lua_State* L = detail::UsableState(slot_.get());
    detail::StackGuard guard(L);
    Push(L);
    return detail::ReadResult<T>(L, -1);
  }

  // Calls the value (a function, or anything with __call). Throws LuaError.
  template <class R = void, class... A>
  R Call(A&&... args) const {
    lua_State* L = detail::UsableState(slot_.get());
    int msgh = detail::PushTraceback(L);
    detail::StackGuard guard(L, msgh - 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);  // a nil ref holds LUA_REFNIL: pushes nil
    return detail::CallPushed<R>(L, msgh, std::forward<A>(args)...);
  }

  friend bool operator==(const LuaRef& a, const LuaRef& b);
  friend bool operator!=(const LuaRef& a, const LuaRef& b) { return !(a == b); }

 protected:
  std::shared_ptr<const detail::RefSlot> slot_;
  // Copies of the slot's fields, read without reaching the slot (a per-frame call then touches
  // one allocation less); meaningful only while slot_ is set.
  const detail::VmState* state_ = nullptr;
  int ref_ = LUA_NOREF;
  int type_ = LUA_TNIL;
};

struct LuaRefHash {
  std::size_t operator()(const LuaRef& r) const noexcept { return std::hash<const void*>()(r.Identity()); }
};

class LuaFunction : public LuaRef {
 public:
  LuaFunction() = default;
  // Throws LuaError when r is neither nil nor a function.
  explicit LuaFunction(LuaRef r);
};

class LuaTable : public LuaRef {
 public:
  LuaTable() = default;
  // Throws LuaError when r is neither nil nor a table.
  explicit LuaTable(LuaRef r);

  // t[key] converted to T (metamethods apply). Use std::optional<T> or LuaRef for fields that
  // may be missing; a missing field read as T throws LuaError.
  template <class T = LuaRef, class K>
  T Get(const K& key) const {
    lua_State* L = detail::UsableState(slot_.get());
    detail::StackGuard guard(L);
    Push(L);
    PushField(L, key);
    return detail::ReadResult<T>(L, -1);
  }
  // t[key] = value (raw set: no metamethods).
  template <class K, class V>
  void Set(const K& key, V&& value) const {
    lua_State* L = detail::UsableState(slot_.get());
    detail::StackGuard guard(L);
    Push(L);
    qz::lua::Push(L, key);
    qz::lua::Push(L, std::forward<V>(value));
    lua_rawset(L, -3);
  }
  // Calls t:name(args...): the function t.name with t first. A missing or non-callable field
  // throws LuaError("no such function " + name). The function is looked up at every call, so a
  // script that replaces or removes it is seen at once. Per-frame callers pass a literal: the
  // const char* form takes the name's key from the VM's name cache and hashes nothing.
  template <class R = void, class... A>
  [[gnu::always_inline]] R CallMethod(const char* name, A&&... args) const {
    return CallMethodImpl<R>(name, std::forward<A>(args)...);
  }
  template <class R = void, class... A>
  R CallMethod(std::string_view name, A&&... args) const {
    return CallMethodImpl<R>(name, std::forward<A>(args)...);
  }
  // An interface property: the field, or, when the field is a function, its result when called
  // with the table.
  template <class T = LuaRef>
  T GetProperty(std::string_view name) const {
    lua_State* L = detail::UsableState(slot_.get());
    detail::StackGuard guard(L);
    int msgh = detail::PushTraceback(L);
    Push(L);
    detail::ProtectedGetField(L, -1, name);
    if (lua_isfunction(L, -1)) {
      lua_insert(L, -2);
      detail::ProtectedCall(L, 1, 1, msgh);
    }
    return detail::ReadResult<T>(L, -1);
  }
  // Whether t.name is a function.
  bool HasFunction(std::string_view name) const;
  // Length of the sequence part (raw).
  std::size_t Length() const;

 private:
  template <class K>
  static void PushField(lua_State* L, const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
      detail::ProtectedGetField(L, -1, std::string_view(key));
    } else {
      qz::lua::Push(L, key);
      detail::ProtectedGetIndex(L, -2);
    }
  }
  // Inlined into the caller, so a literal name's length and text are known where its key is
  // looked up (no strlen, no memcmp call).
  template <class R, class N, class... A>
  [[gnu::always_inline]] R CallMethodImpl(N name, A&&... args) const {
    if (!slot_ || state_->L_ == nullptr || state_->owner_ != std::this_thread::get_id()) detail::ThrowUnusable(slot_.get());
    lua_State* L = state_->L_;
    const int base = lua_gettop(L);
    detail::StackGuard guard(L, base);
    lua_pushcfunction(L, &detail::Traceback);  // base + 1: the message handler
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);   // base + 2: the table (nil for a nil ref)
    // base + 3: the function
    if (type_ != LUA_TTABLE) {
      lua_pushnil(L);
      RequireCallable(L, name);
    } else if (GetOperation(L, base + 2, name) != LUA_TFUNCTION) {
      RequireCallable(L, name);
    }
    lua_pushvalue(L, base + 2);  // self
    (qz::lua::Push(L, std::forward<A>(args)), ...);
    detail::ProtectedCall(L, static_cast<int>(sizeof...(A)) + 1, detail::ResultCount<R>::value, base + 1);
    return detail::Results<R>::Read(L, base + 3);
  }
  // t[name] for the table at idx; returns its type. A function the table holds itself (the usual
  // case of a per-frame operation) takes one raw read with a cached key.
  [[gnu::always_inline]] int GetOperation(lua_State* L, int idx, const char* name) const {
    state_->names_.Push(L, name, std::char_traits<char>::length(name));
    const int type = lua_rawget(L, idx);
    if (type != LUA_TNIL) return type;  // what any read gives: metamethods only see absent keys
    lua_pop(L, 1);
    return detail::GetTableField(L, idx, name);
  }
  static int GetOperation(lua_State* L, int idx, std::string_view name) { return detail::GetTableField(L, idx, name); }
  static void RequireCallable(lua_State* L, std::string_view name);
};

template <>
struct Stack<LuaRef> {
  static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
  static int Match(lua_State*, int) { return kLoose; }
  static LuaRef Get(lua_State* L, int idx) { return LuaRef::FromStack(L, idx); }
};
template <>
struct Stack<LuaTable> {
  static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
  static int Match(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TTABLE ? kExact : (t == LUA_TNIL || t == LUA_TNONE) ? kLoose : kNoMatch;
  }
  static LuaTable Get(lua_State* L, int idx) { return LuaTable(LuaRef::FromStack(L, idx)); }
};
template <>
struct Stack<LuaFunction> {
  static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
  static int Match(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TFUNCTION ? kExact : (t == LUA_TNIL || t == LUA_TNONE) ? kLoose : kNoMatch;
  }
  static LuaFunction Get(lua_State* L, int idx) { return LuaFunction(LuaRef::FromStack(L, idx)); }
};

}  // namespace qz::lua
