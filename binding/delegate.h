// Delegate<R(A...)>: a script function seen from C++ as a typed callable.
//
// Made from a Lua function (as a parameter of a bound function, or from a LuaFunction). Two
// delegates are equal when they hold the same Lua function, so a callback list can remove the one
// a script added. Pushing a delegate back to Lua gives the very same function. An empty delegate
// (from nil) is false and pushes as nil. Calling runs the function on the VM's thread (LuaError
// when called from another thread, when the VM is closed, or when the function fails). Copying and
// destroying a delegate is allowed on any thread (see lua_ref.h).
//
// std::function<R(A...)> parameters convert from Lua functions the same way; a std::function that
// came from Lua pushes back as the same function, any other as a new C function.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "binding/callable.h"
#include "binding/lua_ref.h"

namespace qz::lua {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;
  explicit Delegate(LuaFunction f) : fn_(std::move(f)) {}

  explicit operator bool() const { return !fn_.IsNil(); }
  const LuaFunction& function() const { return fn_; }

  R operator()(A... args) const { return fn_.template Call<R>(std::forward<A>(args)...); }

  friend bool operator==(const Delegate& a, const Delegate& b) { return a.fn_ == b.fn_; }
  friend bool operator!=(const Delegate& a, const Delegate& b) { return !(a == b); }

 private:
  LuaFunction fn_;
};

template <class R, class... A>
struct Stack<Delegate<R(A...)>> {
  static void Push(lua_State* L, const Delegate<R(A...)>& d) { d.function().Push(L); }
  static int Match(lua_State* L, int idx) { return Stack<LuaFunction>::Match(L, idx); }
  static Delegate<R(A...)> Get(lua_State* L, int idx) {
    return Delegate<R(A...)>(Stack<LuaFunction>::Get(L, idx));
  }
};

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static void Push(lua_State* L, const std::function<R(A...)>& f) {
    if (!f) {
      lua_pushnil(L);
    } else if (const auto* d = f.template target<Delegate<R(A...)>>()) {
      d->function().Push(L);
    } else {
      detail::PushFunction(L, "function", f);
    }
  }
  static int Match(lua_State* L, int idx) { return Stack<LuaFunction>::Match(L, idx); }
  static std::function<R(A...)> Get(lua_State* L, int idx) {
    Delegate<R(A...)> d(Stack<LuaFunction>::Get(L, idx));
    if (!d) return {};
    return std::function<R(A...)>(std::move(d));
  }
};

}  // namespace qz::lua
