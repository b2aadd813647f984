// Registry: declarative registration of C++ classes, enums and functions in one VM.
//
//   void RegisterNetLua(qz::lua::Registry& r) {
//     using LuaUsage::SocketTemplate;
//     r.Namespace("LuaUsage").Class<SocketTemplate, QZSocketTemplate>("SocketTemplate")
//         .Constructor<QZSocketType, int>()
//         .StaticMethod("MakeKey", &SocketTemplate::MakeKey)
//         .Method("SendDataB", &SocketTemplate::SendDataB)
//         .Method("SendData", qz::lua::overloads(&T::SendA, &T::SendB))
//         .Property("ServerStateCall", &SocketTemplate::GetServerStateCall, &SocketTemplate::SetServerStateCall)
//         .Field("_x", &SocketTemplate::_x);
//     r.Namespace("LuaUsage").Enum<QZSocketType>("QZSocketType", {{"None", 0}, {"Center", 1}});
//   }
//
// Names: a namespace "A.B" is the global table A.B, also reachable as CS.A.B; Namespace("") puts
// classes, enums and functions straight into the globals (and CS). A class table holds the static
// methods; calling it constructs (LuaUsage.SocketTemplate(...)); static properties read and write
// through it. Instances use obj:Method(...), obj.Property, obj.Property = v.
// Reading an unknown member of an instance gives nil; assigning one raises an error.
//
// Members may be registered in any order and from several binding files; a name registered again
// in the same class adds an overload. Inheritance: Class<T, Base>: T's instances reach Base's
// members, and a T converts to a Base argument. Extension methods: Method() with a free function
// or lambda whose first parameter is the object (T&, const T&, T*, std::shared_ptr<T>); Extend<T>()
// reopens a class registered elsewhere.
//
// Enums are integers: the table has one field per name, __names[value] = name, and
// __CastFrom(x) gives the value of an integer or a name (error for an unknown name).
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "binding/bindings.h"
#include "binding/builtins.h"
#include "binding/callable.h"
#include "binding/delegate.h"
#include "binding/lua_ref.h"
#include "binding/stack.h"
#include "binding/vm.h"

namespace qz::lua {

namespace detail {

enum class MemberKind { Method, StaticMethod, Getter, Setter, StaticGetter, StaticSetter, Constructor };

// Makes the class's tables in this VM when they do not exist yet.
void EnsureClass(Vm& vm, ClassId cls, const std::type_info& type);
// Names the class and places its table into a namespace ("" for the globals).
void PlaceClass(Vm& vm, ClassId cls, std::string_view ns, std::string_view name);
void SetBase(Vm& vm, ClassId cls, ClassId base, void* (*upcast)(void*));
// Adds the candidates to the member's overload set (creating it).
void AddMember(Vm& vm, ClassId cls, MemberKind kind, std::string_view name, std::unique_ptr<OverloadSet> set);
void AddFunction(Vm& vm, std::string_view ns, std::string_view name, std::unique_ptr<OverloadSet> set);
void AddEnum(Vm& vm, std::string_view ns, std::string_view name,
             const std::vector<std::pair<std::string, lua_Integer>>& values);
// The namespace table ("" gives the globals).
LuaTable NamespaceTable(Vm& vm, std::string_view ns);

template <class F>
std::unique_ptr<OverloadSet> MakeSet(std::string_view name, F f) {
  auto set = std::make_unique<OverloadSet>();
  set->name = std::string(name);
  AddCandidates(*set, std::move(f));
  return set;
}

template <class T, class Base>
void* Upcast(void* p) {
  return static_cast<Base*>(static_cast<T*>(p));
}

}  // namespace detail

class Registry;

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(Vm& vm) : vm_(vm) { detail::EnsureClass(vm_, Id(), typeid(T)); }

  // Construction by calling the class table: T(args...) into a std::shared_ptr<T>. Several calls
  // add overloads.
  template <class... A>
  ClassBuilder& Constructor() {
    return Constructor([](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
  }
  // Construction through a factory (or overloads(...) of factories) returning a holder of T.
  template <class F>
  ClassBuilder& Constructor(F factory) {
    auto set = detail::MakeSet("new", std::move(factory));
    set->first = 2;
    detail::AddMember(vm_, Id(), detail::MemberKind::Constructor, "new", std::move(set));
    return *this;
  }
  // A member function, a free function / lambda taking the object first, or overloads(...).
  template <class F>
  ClassBuilder& Method(std::string_view name, F f) {
    detail::AddMember(vm_, Id(), detail::MemberKind::Method, name, detail::MakeSet(name, std::move(f)));
    return *this;
  }
  template <class F>
  ClassBuilder& StaticMethod(std::string_view name, F f) {
    detail::AddMember(vm_, Id(), detail::MemberKind::StaticMethod, name, detail::MakeSet(name, std::move(f)));
    return *this;
  }
  // getter: R (T::*)() const or a callable taking the object; setter likewise with the value, or
  // nullptr for a read-only property.
  template <class G, class S = std::nullptr_t>
  ClassBuilder& Property(std::string_view name, G getter, S setter = nullptr) {
    detail::AddMember(vm_, Id(), detail::MemberKind::Getter, name, detail::MakeSet(name, std::move(getter)));
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      detail::AddMember(vm_, Id(), detail::MemberKind::Setter, name, detail::MakeSet(name, std::move(setter)));
    }
    return *this;
  }
  template <class G, class S = std::nullptr_t>
  ClassBuilder& StaticProperty(std::string_view name, G getter, S setter = nullptr) {
    detail::AddMember(vm_, Id(), detail::MemberKind::StaticGetter, name, detail::MakeSet(name, std::move(getter)));
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      detail::AddMember(vm_, Id(), detail::MemberKind::StaticSetter, name, detail::MakeSet(name, std::move(setter)));
    }
    return *this;
  }
  // A data member, read (as a copy) and written; read-only when it is const.
  template <class M, class C>
  ClassBuilder& Field(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    using V = std::remove_cv_t<M>;
    Property(name, [member](const T& o) -> V { return o.*member; });
    if constexpr (!std::is_const_v<M>) {
      detail::AddMember(vm_, Id(), detail::MemberKind::Setter, name,
                        detail::MakeSet(name, [member](T& o, V v) { o.*member = std::move(v); }));
    }
    return *this;
  }
  template <class M>
  ClassBuilder& StaticField(std::string_view name, M* variable) {
    using V = std::remove_cv_t<M>;
    StaticProperty(name, [variable]() -> V { return *variable; });
    if constexpr (!std::is_const_v<M>) {
      detail::AddMember(vm_, Id(), detail::MemberKind::StaticSetter, name,
                        detail::MakeSet(name, [variable](V v) { *variable = std::move(v); }));
    }
    return *this;
  }

 private:
  friend class Registry;
  friend class NamespaceBuilder;
  static constexpr detail::ClassId Id() { return detail::ClassIdOf<T>(); }
  Vm& vm_;
};

class NamespaceBuilder {
 public:
  NamespaceBuilder(Vm& vm, std::string ns) : vm_(vm), ns_(std::move(ns)) { detail::NamespaceTable(vm_, ns_); }

  template <class T, class Base = void>
  ClassBuilder<T> Class(std::string_view name) {
    ClassBuilder<T> b(vm_);
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
      detail::EnsureClass(vm_, detail::ClassIdOf<Base>(), typeid(Base));
      detail::SetBase(vm_, detail::ClassIdOf<T>(), detail::ClassIdOf<Base>(), &detail::Upcast<T, Base>);
    }
    detail::PlaceClass(vm_, detail::ClassIdOf<T>(), ns_, name);
    return b;
  }

  template <class E>
  NamespaceBuilder& Enum(std::string_view name, std::initializer_list<std::pair<const char*, lua_Integer>> values) {
    static_assert(std::is_enum_v<E>, "Enum<E> needs an enum type");
    std::vector<std::pair<std::string, lua_Integer>> v;
    for (const auto& [n, x] : values) v.emplace_back(n, x);
    detail::AddEnum(vm_, ns_, name, v);
    return *this;
  }
  template <class E>
  NamespaceBuilder& Enum(std::string_view name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum<E> needs an enum type");
    std::vector<std::pair<std::string, lua_Integer>> v;
    for (const auto& [n, x] : values) v.emplace_back(n, static_cast<lua_Integer>(x));
    detail::AddEnum(vm_, ns_, name, v);
    return *this;
  }

  // The same from a table kept elsewhere (one list shared with the scene files' names).
  template <class E>
  NamespaceBuilder& Enum(std::string_view name, std::span<const std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum<E> needs an enum type");
    std::vector<std::pair<std::string, lua_Integer>> v;
    for (const auto& [n, x] : values) v.emplace_back(n, static_cast<lua_Integer>(x));
    detail::AddEnum(vm_, ns_, name, v);
    return *this;
  }

  // A free function (or overloads(...)) in the namespace table.
  template <class F>
  NamespaceBuilder& Function(std::string_view name, F f) {
    detail::AddFunction(vm_, ns_, name, detail::MakeSet(name, std::move(f)));
    return *this;
  }
  // A plain value in the namespace table.
  template <class V>
  NamespaceBuilder& Value(std::string_view name, V&& value) {
    detail::NamespaceTable(vm_, ns_).Set(name, std::forward<V>(value));
    return *this;
  }

 private:
  Vm& vm_;
  std::string ns_;
};

class Registry {
 public:
  explicit Registry(Vm& vm) : vm_(vm) {}
  Vm& vm() { return vm_; }

  NamespaceBuilder Namespace(std::string_view dotted) { return NamespaceBuilder(vm_, std::string(dotted)); }
  // A class without namespace (a global, and CS.<name>).
  template <class T, class Base = void>
  ClassBuilder<T> Class(std::string_view name) {
    return Namespace("").Class<T, Base>(name);
  }
  // Adds members to a class placed by another binding set.
  template <class T>
  ClassBuilder<T> Extend() {
    return ClassBuilder<T>(vm_);
  }

 private:
  Vm& vm_;
};

}  // namespace qz::lua
