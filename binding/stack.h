// Stack<T>: how a C++ type travels to and from the Lua stack.
//
//   static void Push(lua_State*, const T&)  pushes one value
//   static int  Match(lua_State*, int idx)  0 when the value cannot become a T, else a score:
//                                           kExact 3 > kNear 2 > kLoose 1 (overloads pick the best)
//   static X    Get(lua_State*, int idx)    the value (X may be T, a reference or a view); only
//                                           called after Match gave more than 0
//
// Built in: bool; integers and enums (Lua integers; a float with an integral value matches
// loosely); float/double; std::string, std::string_view, const char*; std::vector<uint8_t> and
// std::span<const uint8_t> as Lua strings (any bytes, NULs included; also from System.Bytes values,
// byte_array.h); std::optional<T> (nil =
// nullopt); std::vector<T> and std::map/unordered_map as tables; std::tuple as several results;
// bound class objects as T&, const T&, T*, std::shared_ptr<T> and other holders (holder.h);
// LuaRef/LuaTable/LuaFunction (lua_ref.h); Delegate<> and std::function (delegate.h).
// Any class type without its own Stack is taken as a bound class. Specialise Stack for a type of
// your own to give it another form.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "binding/object_box.h"

namespace qz::lua {

inline constexpr int kNoMatch = 0;
inline constexpr int kLoose = 1;
inline constexpr int kNear = 2;
inline constexpr int kExact = 3;

template <class T, class Enable = void>
struct Stack;

namespace detail {
// Raises "bad argument #n to 'Name' (message)" for the Lua argument at idx. Inside a bound function
// Name is its script name and n counts as the script sees it (obj:Method(a): a is #1; the value
// assigned to a property is #1); elsewhere this is Lua's own luaL_argerror.
[[noreturn]] void ArgError(lua_State* L, int idx, const char* message);
// ArgError with "<expected> expected, got <type>".
[[noreturn]] void ArgTypeError(lua_State* L, int idx, const char* expected);
// The bytes of a System.Bytes value (byte_array.h) at idx, else nullptr.
const uint8_t* ToByteArray(lua_State* L, int idx, std::size_t* size);
}  // namespace detail

// Pushes a value through its Stack.
template <class T>
void Push(lua_State* L, T&& v) {
  Stack<std::remove_cv_t<std::remove_reference_t<T>>>::Push(L, std::forward<T>(v));
}

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static int Match(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TBOOLEAN ? kExact : (t == LUA_TNIL || t == LUA_TNONE) ? kLoose : kNoMatch;
  }
  static bool Get(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
};

// Integers and enums: values wrap like C++ conversions (uint32 from -1 is 0xFFFFFFFF). Arguments of
// bound functions do not: callable.h checks them against the parameter's range.
template <class T>
struct Stack<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
  static int Match(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return kNoMatch;
    if (lua_isinteger(L, idx)) return kExact;
    int ok = 0;
    (void)lua_tointegerx(L, idx, &ok);
    return ok ? kLoose : kNoMatch;
  }
  static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tointegerx(L, idx, nullptr)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static int Match(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return kNoMatch;
    return lua_isinteger(L, idx) ? kNear : kExact;
  }
  static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tonumber(L, idx)); }
};

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static int Match(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING ? kExact : kNoMatch; }
  static std::string Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string(s, n);
  }
};

// A view into the Lua string; valid while the value stays on the stack (the call's duration).
template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  static int Match(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING ? kExact : kNoMatch; }
  static std::string_view Get(lua_State* L, int idx) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string_view(s, n);
  }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* v) {
    if (v == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, v);
    }
  }
  static int Match(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TSTRING ? kExact : (t == LUA_TNIL || t == LUA_TNONE) ? kLoose : kNoMatch;
  }
  static const char* Get(lua_State* L, int idx) { return lua_tostring(L, idx); }
};
template <>
struct Stack<char*> : Stack<const char*> {};
template <std::size_t N>
struct Stack<char[N]> {
  static void Push(lua_State* L, const char (&v)[N]) { lua_pushstring(L, v); }
};

// Bytes travel as Lua strings. They also come from System.Bytes values, which text parameters
// refuse: that is how a script reaches a byte form hidden by a text form of the same arity.
namespace detail {
inline int MatchBytes(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  if (t == LUA_TSTRING) return kExact;
  std::size_t n = 0;
  return t == LUA_TUSERDATA && ToByteArray(L, idx, &n) != nullptr ? kExact : kNoMatch;
}
inline std::span<const uint8_t> GetBytes(lua_State* L, int idx) {
  std::size_t n = 0;
  if (lua_type(L, idx) == LUA_TSTRING) {
    const auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, idx, &n));
    return std::span<const uint8_t>(s, n);
  }
  const uint8_t* p = ToByteArray(L, idx, &n);
  return std::span<const uint8_t>(p, p != nullptr ? n : 0);
}
}  // namespace detail

template <>
struct Stack<std::vector<uint8_t>> {
  static void Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static int Match(lua_State* L, int idx) { return detail::MatchBytes(L, idx); }
  static std::vector<uint8_t> Get(lua_State* L, int idx) {
    std::span<const uint8_t> s = detail::GetBytes(L, idx);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
};

// A view into the Lua string or System.Bytes value; valid while the value stays on the stack.
template <>
struct Stack<std::span<const uint8_t>> {
  static void Push(lua_State* L, std::span<const uint8_t> v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static int Match(lua_State* L, int idx) { return detail::MatchBytes(L, idx); }
  static std::span<const uint8_t> Get(lua_State* L, int idx) { return detail::GetBytes(L, idx); }
};

template <>
struct Stack<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static int Match(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? kExact : kNoMatch; }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
};

template <class T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v) {
      Stack<T>::Push(L, *v);
    } else {
      lua_pushnil(L);
    }
  }
  // A returned optional is a temporary: its value moves into Lua (a bound class gets its own copy
  // instead of a pointer into the dying optional).
  static void Push(lua_State* L, std::optional<T>&& v) {
    if (v) {
      Stack<T>::Push(L, std::move(*v));
    } else {
      lua_pushnil(L);
    }
  }
  static int Match(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? kExact : Stack<T>::Match(L, idx); }
  static std::optional<T> Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return std::optional<T>(Stack<T>::Get(L, idx));
  }
};

// Sequences as tables 1..n. An element that does not convert raises an argument error.
template <class T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    lua_Integer i = 1;
    for (const auto& e : v) {
      Stack<T>::Push(L, e);
      lua_rawseti(L, -2, i++);
    }
  }
  // A returned vector is a temporary: bound objects in it move into Lua (each its own copy)
  // instead of being pushed as pointers into elements about to die.
  static void Push(lua_State* L, std::vector<T>&& v) {
    if constexpr (std::is_class_v<T>) {
      lua_createtable(L, static_cast<int>(v.size()), 0);
      lua_Integer i = 1;
      for (auto& e : v) {
        Stack<T>::Push(L, std::move(e));
        lua_rawseti(L, -2, i++);
      }
    } else {
      Push(L, static_cast<const std::vector<T>&>(v));
    }
  }
  static int Match(lua_State* L, int idx) { return lua_istable(L, idx) ? kNear : kNoMatch; }
  static std::vector<T> Get(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    std::vector<T> out;
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    out.reserve(static_cast<std::size_t>(n));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      if (Stack<T>::Match(L, -1) == kNoMatch) detail::ArgTypeError(L, idx, "table of matching elements");
      out.push_back(Stack<T>::Get(L, -1));
      lua_pop(L, 1);
    }
    return out;
  }
};

template <class M>
struct MapStack {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static void Push(lua_State* L, const M& m) {
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      Stack<K>::Push(L, k);
      Stack<V>::Push(L, v);
      lua_rawset(L, -3);
    }
  }
  static int Match(lua_State* L, int idx) { return lua_istable(L, idx) ? kNear : kNoMatch; }
  static M Get(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    M out;
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      if (Stack<K>::Match(L, -2) == kNoMatch || Stack<V>::Match(L, -1) == kNoMatch) {
        detail::ArgTypeError(L, idx, "table of matching keys and values");
      }
      out.emplace(Stack<K>::Get(L, -2), Stack<V>::Get(L, -1));
      lua_pop(L, 1);
    }
    return out;
  }
};
template <class K, class V, class C, class A>
struct Stack<std::map<K, V, C, A>> : MapStack<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Stack<std::unordered_map<K, V, H, E, A>> : MapStack<std::unordered_map<K, V, H, E, A>> {};

// Several values (results of a call, or several results of a bound function).
template <class... T>
struct Stack<std::tuple<T...>> {
  static void Push(lua_State* L, const std::tuple<T...>& v) {
    std::apply([L](const auto&... e) { (Stack<std::remove_cv_t<std::remove_reference_t<decltype(e)>>>::Push(L, e), ...); }, v);
  }
};

// Bound class objects, by reference.
template <class T, class Enable>
struct Stack {
  static_assert(std::is_class_v<T>, "no Lua conversion for this type");
  static void Push(lua_State* L, T& v) { detail::PushPointer<T>(L, &v); }
  static void Push(lua_State* L, const T& v) { detail::PushPointer<const T>(L, &v); }
  // A temporary or a returned value: Lua gets its own copy.
  static void Push(lua_State* L, T&& v) {
    static_assert(std::is_same_v<typename HolderTraits<T>::Holder, std::shared_ptr<T>>,
                  "objects of this class cannot be copied into Lua");
    detail::PushHolder<T>(L, std::make_shared<T>(std::move(v)));
  }
  static int Match(lua_State* L, int idx) { return detail::MatchObject(L, idx, detail::ClassIdOf<T>(), false); }
  static T& Get(lua_State* L, int idx) {
    return *static_cast<T*>(detail::CheckObject(L, idx, detail::ClassIdOf<T>()));
  }
};

template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
  using U = std::remove_cv_t<T>;
  static void Push(lua_State* L, T* v) { detail::PushPointer<T>(L, v); }
  static int Match(lua_State* L, int idx) { return detail::MatchObject(L, idx, detail::ClassIdOf<U>(), true); }
  static T* Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    return static_cast<T*>(detail::CheckObject(L, idx, detail::ClassIdOf<U>(), true));
  }
};

// Holders: std::shared_ptr<T> and the handle types of HolderOf. nil converts to an empty holder.
template <class H>
struct Stack<H, std::enable_if_t<IsHolder<H>::value>> {
  using T = typename HolderOf<H>::element_type;
  static void Push(lua_State* L, const H& h) {
    static_assert(std::is_same_v<typename HolderTraits<T>::Holder, H> || std::is_same_v<H, std::shared_ptr<T>>,
                  "this holder is not the holder of its class");
    if constexpr (std::is_same_v<typename HolderTraits<T>::Holder, H>) {
      detail::PushHolder<T>(L, h);
    } else {
      detail::PushPointer<T>(L, h.get());
    }
  }
  static int Match(lua_State* L, int idx) { return detail::MatchObject(L, idx, detail::ClassIdOf<T>(), true); }
  static H Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return H();
    auto* p = static_cast<T*>(detail::CheckObject(L, idx, detail::ClassIdOf<T>(), true));
    if (p == nullptr) return H();
    detail::ObjectBox* box = detail::ToBox(L, idx);
    if (auto* same = dynamic_cast<detail::HolderBox<T, H>*>(box)) return same->holder;
    if constexpr (std::is_same_v<H, std::shared_ptr<T>>) {
      return std::shared_ptr<T>(box->Owner(), p);
    } else if constexpr (detail::HasFromRaw<T>::value) {
      return HolderTraits<T>::FromRaw(p);
    } else {
      detail::ArgTypeError(L, idx, "object with a matching holder");
    }
  }
};

}  // namespace qz::lua
