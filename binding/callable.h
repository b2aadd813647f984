// Turning C++ callables into Lua functions: argument conversion from C++ signatures, out
// parameters, overload sets and the exception trampoline. Binding files use overloads() and
// otherwise reach this through Registry (registry.h).
//
// Parameters: each takes one Lua argument through Stack<T>, except
//   - lua_State*: the calling state, takes nothing;
//   - a non-const lvalue reference to a number, enum, bool, std::string or std::vector (an out
//     parameter): takes nothing; its final value becomes an extra result after the return value.
// Trailing std::optional parameters may be left out by the caller.
// Member function pointers take the object as their first Lua argument (obj:Method(...)).
//
// Integer and enum parameters take a Lua integer, or a float with an integral value, inside the
// parameter's range; anything else is an argument error naming the function ("number has no
// integer representation", as Lua's own functions say, or the range that was left).
//
// Overloads: a candidate must take the number of Lua arguments given (trailing optionals may be
// left out). Among those, in order:
//   1. one whose arguments all convert beats one with a number it cannot take (out of range, not
//      integral), which is chosen only to raise that error when nothing else fits;
//   2. one taking exactly as many arguments as given beats one that leaves optionals out;
//   3. the higher sum of the match scores of the given arguments (integer before number before
//      object, exact class before base class; a Lua string as std::string or bytes, a
//      System.Bytes value as bytes only);
//   4. the one declared first.
//
// Every bound function runs behind a trampoline: a C++ exception thrown by it becomes a Lua
// error with the exception's message, raised only after the function's locals were destroyed.
// Exceptions not derived from std::exception are not caught, do not throw them from bound code.
#pragma once

#include <lua.hpp>

#include <array>
#include <exception>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/stack.h"

namespace qz::lua {
class LuaTable;
class LuaFunction;
template <class Sig>
class Delegate;
}  // namespace qz::lua

namespace qz::lua {

// ---- signatures ---------------------------------------------------------------------------

namespace detail {

template <class F>
struct FnTraits;

template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class... A>
struct FnTraits<R(A...)> : FnTraits<R (*)(A...)> {};

template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<C&, A...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
  using Result = R;
  using Args = std::tuple<const C&, A...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...) const> {};

// The call operator of a lambda or function object (no object argument).
template <class M>
struct CallOperatorTraits;
template <class C, class R, class... A>
struct CallOperatorTraits<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct CallOperatorTraits<R (C::*)(A...) const> : CallOperatorTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct CallOperatorTraits<R (C::*)(A...) noexcept> : CallOperatorTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct CallOperatorTraits<R (C::*)(A...) const noexcept> : CallOperatorTraits<R (C::*)(A...)> {};

template <class F, class = void>
struct SignatureOf : FnTraits<F> {};
template <class F>
struct SignatureOf<F, std::void_t<decltype(&F::operator())>> : CallOperatorTraits<decltype(&F::operator())> {};

template <class T>
using Decay = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T, class = void>
struct IsMapLike : std::false_type {};
template <class T>
struct IsMapLike<T, std::void_t<typename T::key_type, typename T::mapped_type>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class P>
constexpr bool IsOutParam() {
  using D = Decay<P>;
  if constexpr (std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>) {
    return std::is_arithmetic_v<D> || std::is_enum_v<D> || std::is_same_v<D, std::string> || IsVector<D>::value;
  }
  return false;
}

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class S>
struct IsStdFunction<Delegate<S>> : std::true_type {};

// The Lua type named in an argument error, or nullptr for bound objects. A Stack of its own may
// name its type with `static constexpr const char* kLuaName`; its Get then checks the value itself
// (raising the argument error with that name), so the value is not matched twice.
template <class D>
constexpr const char* LuaTypeName() {
  if constexpr (requires { Stack<D>::kLuaName; }) {
    return Stack<D>::kLuaName;
  } else if constexpr (std::is_same_v<D, bool>) {
    return "boolean";
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    return "integer";
  } else if constexpr (std::is_floating_point_v<D>) {
    return "number";
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                       std::is_same_v<D, const char*> || std::is_same_v<D, std::vector<uint8_t>> ||
                       std::is_same_v<D, std::span<const uint8_t>>) {
    return "string";
  } else if constexpr (IsVector<D>::value || std::is_same_v<D, LuaTable>) {
    return "table";
  } else if constexpr (std::is_same_v<D, LuaFunction> || IsStdFunction<D>::value) {
    return "function";
  } else if constexpr (IsOptional<D>::value) {
    // An optional object raises its own error, naming its class, as the object does.
    return LuaTypeName<typename D::value_type>();
  } else if constexpr (std::is_class_v<D> && !IsHolder<D>::value) {
    return IsMapLike<D>::value ? "table" : nullptr;
  } else {
    return nullptr;
  }
}

// A Lua number that has the right type but cannot become the parameter (out of range, or not
// integral for an integer): the candidate is chosen only when no other fits, to raise the error.
inline constexpr int kPoor = -1;

template <class T>
struct IsIntegerParam
    : std::bool_constant<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>> {};
template <class T>
struct IsIntegerParam<std::optional<T>> : IsIntegerParam<T> {};

template <class T, bool = std::is_enum_v<T>>
struct IntegerRepr {
  using type = T;
};
template <class T>
struct IntegerRepr<T, true> {
  using type = std::underlying_type_t<T>;
};

template <class T>
constexpr bool InRange(lua_Integer v) {
  using R = typename IntegerRepr<T>::type;
  if constexpr (std::is_signed_v<R>) {
    if constexpr (sizeof(R) >= sizeof(lua_Integer)) return true;
    return v >= static_cast<lua_Integer>(std::numeric_limits<R>::min()) &&
           v <= static_cast<lua_Integer>(std::numeric_limits<R>::max());
  } else {
    if (v < 0) return false;
    if constexpr (sizeof(R) >= sizeof(lua_Integer)) return true;
    return v <= static_cast<lua_Integer>(std::numeric_limits<R>::max());
  }
}

// Raises "value <v> out of range <min>..<max>" for the argument at idx.
[[noreturn]] void RangeError(lua_State* L, int idx, lua_Integer v, long long min, unsigned long long max);

template <class T>
[[noreturn]] void RangeError(lua_State* L, int idx, lua_Integer v) {
  using R = typename IntegerRepr<T>::type;
  RangeError(L, idx, v, static_cast<long long>(std::numeric_limits<R>::min()),
             static_cast<unsigned long long>(std::numeric_limits<R>::max()));
}

// An integer or enum argument (T itself, not optional).
template <class T>
struct IntegerArg {
  static int Match(lua_State* L, int idx) {
    if (lua_isinteger(L, idx)) return InRange<T>(lua_tointegerx(L, idx, nullptr)) ? kExact : kPoor;
    if (lua_type(L, idx) != LUA_TNUMBER) return kNoMatch;
    int ok = 0;
    lua_Integer v = lua_tointegerx(L, idx, &ok);
    return ok && InRange<T>(v) ? kLoose : kPoor;
  }
  static T Get(lua_State* L, int idx) {
    int ok = 0;
    lua_Integer v = 0;
    if (lua_isinteger(L, idx)) {
      v = lua_tointegerx(L, idx, nullptr);
    } else if (lua_type(L, idx) == LUA_TNUMBER) {
      v = lua_tointegerx(L, idx, &ok);
      if (!ok) ArgError(L, idx, "number has no integer representation");
    } else {
      ArgTypeError(L, idx, "integer");
    }
    if (!InRange<T>(v)) RangeError<T>(L, idx, v);
    return static_cast<T>(v);
  }
};

// How one parameter is filled.
template <class P, class = void>
struct Param {
  using D = Decay<P>;
  static constexpr bool kTakesArg = true;
  static constexpr bool kOut = false;
  static constexpr bool kOptional = IsOptional<D>::value;
  using Stored = decltype(Stack<D>::Get(std::declval<lua_State*>(), 0));
  static int Match(lua_State* L, int idx) { return Stack<D>::Match(L, idx); }
  static Stored Get(lua_State* L, int idx) {
    // Objects, and Stacks that name their type, raise their own error from Get.
    if constexpr (LuaTypeName<D>() != nullptr && !requires { Stack<D>::kLuaName; }) {
      if (Stack<D>::Match(L, idx) == kNoMatch) ArgTypeError(L, idx, LuaTypeName<D>());
    }
    return Stack<D>::Get(L, idx);
  }
};

template <class P>
struct Param<P, std::enable_if_t<!IsOutParam<P>() && IsIntegerParam<Decay<P>>::value>> {
  using D = Decay<P>;
  static constexpr bool kTakesArg = true;
  static constexpr bool kOut = false;
  static constexpr bool kOptional = IsOptional<D>::value;
  using Stored = D;
  static int Match(lua_State* L, int idx) {
    if constexpr (kOptional) {
      if (lua_isnoneornil(L, idx)) return kExact;
      return IntegerArg<typename D::value_type>::Match(L, idx);
    } else {
      return IntegerArg<D>::Match(L, idx);
    }
  }
  static D Get(lua_State* L, int idx) {
    if constexpr (kOptional) {
      if (lua_isnoneornil(L, idx)) return std::nullopt;
      return D(IntegerArg<typename D::value_type>::Get(L, idx));
    } else {
      return IntegerArg<D>::Get(L, idx);
    }
  }
};

template <class P>
struct Param<P, std::enable_if_t<IsOutParam<P>()>> {
  using D = Decay<P>;
  static constexpr bool kTakesArg = false;
  static constexpr bool kOut = true;
  static constexpr bool kOptional = false;
  using Stored = D;
  static int Match(lua_State*, int) { return kExact; }
  static D Get(lua_State*, int) { return D{}; }
};

template <>
struct Param<lua_State*> {
  static constexpr bool kTakesArg = false;
  static constexpr bool kOut = false;
  static constexpr bool kOptional = false;
  using Stored = lua_State*;
  static int Match(lua_State*, int) { return kExact; }
  static lua_State* Get(lua_State* L, int) { return L; }
};


// Score ranks (see the overload rules at the top): far above any sum of argument scores.
inline constexpr int kAllFit = 1 << 21;
inline constexpr int kExactArity = 1 << 20;

template <class... A>
struct ParamList {
  static constexpr std::size_t kCount = sizeof...(A);
  // Lua argument offset of each parameter (relative to the first Lua argument).
  static constexpr std::array<int, sizeof...(A) + 1> Offsets() {
    std::array<int, sizeof...(A) + 1> out{};
    constexpr bool takes[] = {Param<A>::kTakesArg..., false};
    int n = 0;
    for (std::size_t i = 0; i < sizeof...(A); ++i) {
      out[i] = n;
      if (takes[i]) ++n;
    }
    out[sizeof...(A)] = n;
    return out;
  }
  static constexpr int kMaxArgs = Offsets()[sizeof...(A)];
  static constexpr int MinArgs() {
    constexpr bool takes[] = {Param<A>::kTakesArg..., false};
    constexpr bool opt[] = {Param<A>::kOptional..., false};
    int n = kMaxArgs;
    for (std::size_t i = sizeof...(A); i-- > 0;) {
      if (!takes[i]) continue;
      if (!opt[i]) break;
      --n;
    }
    return n;
  }
  static constexpr int kMinArgs = MinArgs();
  static constexpr int kOutCount = (0 + ... + (Param<A>::kOut ? 1 : 0));

  // 0 when a given argument does not match, else 1 + the sum of the given arguments' scores, plus
  // kAllFit when none of them is poor. Omitted optionals add nothing.
  static int Score([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int nargs) {
    [[maybe_unused]] constexpr auto offs = Offsets();
    int total = 0;
    bool ok = true;
    bool fits = true;
    [[maybe_unused]] std::size_t i = 0;
    (
        [&] {
          if (ok && Param<A>::kTakesArg && offs[i] < nargs) {
            int s = Param<A>::Match(L, first + offs[i]);
            if (s == kNoMatch) {
              ok = false;
            } else if (s == kPoor) {
              fits = false;
            } else {
              total += s;
            }
          }
          ++i;
        }(),
        ...);
    return ok ? total + 1 + (fits ? kAllFit : 0) : kNoMatch;
  }
};

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class R, class ArgsTuple>
struct Invoker;

template <class R, class... A>
struct Invoker<R, std::tuple<A...>> {
  using List = ParamList<A...>;

  template <class F>
  static int Call(lua_State* L, F& f, int first) {
    return CallImpl(L, f, first, std::index_sequence_for<A...>{});
  }

  template <class F, std::size_t... I>
  static int CallImpl(lua_State* L, F& f, [[maybe_unused]] int first, std::index_sequence<I...>) {
    [[maybe_unused]] constexpr auto offs = List::Offsets();
    std::tuple<typename Param<A>::Stored...> args{Param<A>::Get(L, first + offs[I])...};
    int n = 0;
    if constexpr (std::is_void_v<R>) {
      std::invoke(f, static_cast<A>(std::get<I>(args))...);
    } else {
      decltype(auto) r = std::invoke(f, static_cast<A>(std::get<I>(args))...);
      if constexpr (IsTuple<Decay<R>>::value) {
        n = static_cast<int>(std::tuple_size_v<Decay<R>>);
      } else {
        n = 1;
      }
      Push(L, std::forward<decltype(r)>(r));
    }
    (PushOut<A>(L, std::get<I>(args), n), ...);
    return n;
  }

  template <class P, class S>
  static void PushOut(lua_State* L, S& stored, int& n) {
    if constexpr (Param<P>::kOut) {
      Push(L, stored);
      ++n;
    }
  }
};

}  // namespace detail

// ---- the trampoline ------------------------------------------------------------------------

namespace detail {
// Pushes "<where>message" for an exception caught at a Lua boundary.
void PushExceptionMessage(lua_State* L, const std::exception& e);
}  // namespace detail

// A raw lua_CFunction that may throw C++ exceptions, made safe to hand to Lua:
//   lua_pushcfunction(L, qz::lua::Protected<&MyOpen>);
// The exception becomes a Lua error after F's frame and locals are gone.
template <lua_CFunction F>
int Protected(lua_State* L) {
  {
    try {
      return F(L);
    } catch (const std::exception& e) {
      detail::PushExceptionMessage(L, e);
    }
  }
  return lua_error(L);
}

// ---- callables and overload sets ----------------------------------------------------------

namespace detail {

class Callable {
 public:
  virtual ~Callable() = default;
  virtual int MinArgs() const = 0;
  virtual int MaxArgs() const = 0;
  // 0 when the nargs Lua arguments from `first` do not fit, else higher for a better fit.
  virtual int Score(lua_State* L, int first, int nargs) const = 0;
  // Converts the arguments, calls, pushes the results; returns their number.
  virtual int Invoke(lua_State* L, int first) const = 0;
};

template <class F, class Sig = SignatureOf<F>>
class FunctionCallable final : public Callable {
  using Inv = Invoker<typename Sig::Result, typename Sig::Args>;

 public:
  explicit FunctionCallable(F f) : f_(std::move(f)) {}
  int MinArgs() const override { return Inv::List::kMinArgs; }
  int MaxArgs() const override { return Inv::List::kMaxArgs; }
  int Score(lua_State* L, int first, int nargs) const override { return Inv::List::Score(L, first, nargs); }
  int Invoke(lua_State* L, int first) const override { return Inv::Call(L, f_, first); }

 private:
  mutable F f_;
};

template <class F>
std::unique_ptr<Callable> MakeCallable(F f) {
  return std::make_unique<FunctionCallable<F>>(std::move(f));
}

// The candidates behind one Lua function. first: Lua index of the first argument (2 for a
// constructor called through the class table, else 1).
struct OverloadSet {
  std::string name;
  int first = 1;
  // Subtracted from a Lua argument index to give the number an argument error shows: 1 for
  // constructors (the class table), property getters and setters (the object).
  int arg_base = 0;
  std::vector<std::unique_ptr<Callable>> candidates;
};

// Pushes a C closure running the set behind the trampoline. The set becomes owned by Lua.
void PushOverloadSet(lua_State* L, std::unique_ptr<OverloadSet> set);
// The set behind a function made by PushOverloadSet at idx, else nullptr.
OverloadSet* ToOverloadSet(lua_State* L, int idx);

template <class F>
void PushFunction(lua_State* L, std::string name, F f) {
  auto set = std::make_unique<OverloadSet>();
  set->name = std::move(name);
  set->candidates.push_back(MakeCallable(std::move(f)));
  PushOverloadSet(L, std::move(set));
}

}  // namespace detail

// Several C++ functions bound under one name: .Method("SendData", overloads(&T::A, &T::B)).
template <class... F>
struct Overloads {
  std::tuple<F...> fns;
};
template <class... F>
Overloads<F...> overloads(F... fns) {
  return Overloads<F...>{std::tuple<F...>(std::move(fns)...)};
}

namespace detail {
template <class F>
void AddCandidates(OverloadSet& set, F f) {
  set.candidates.push_back(MakeCallable(std::move(f)));
}
template <class... F>
void AddCandidates(OverloadSet& set, Overloads<F...> o) {
  std::apply([&set](auto&... f) { (set.candidates.push_back(MakeCallable(std::move(f))), ...); }, o.fns);
}
}  // namespace detail

}  // namespace qz::lua
