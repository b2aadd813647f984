// How bound C++ objects are held inside Lua values.
//
// By default an object of a bound class lives in a std::shared_ptr<T>; a Lua value of it keeps the
// object alive. A library with its own handle type (for example weak engine handles) specialises
// HolderTraits for its classes and HolderOf for its handle:
//
//   template <class T>
//   struct qz::lua::HolderTraits<T, std::enable_if_t<std::is_base_of_v<Component, T>>> {
//     using Holder = Handle<T>;
//     static T* Get(const Holder& h) noexcept;   // nullptr once the object is gone
//     static Holder FromRaw(T* p);                // optional: needed to push a T* / T& or to
//                                                 // convert a derived object to Handle<Base>
//   };
//   template <class T> struct qz::lua::HolderOf<Handle<T>> { using element_type = T; };
//
// A holder whose Get() yields nullptr is pushed as nil, and a Lua value whose object is gone is
// refused as an argument ("destroyed object").
#pragma once

#include <memory>
#include <type_traits>

namespace qz::lua {

template <class T, class Enable = void>
struct HolderTraits {
  using Holder = std::shared_ptr<T>;
  static T* Get(const Holder& h) noexcept { return h.get(); }
};

// Marks a type as a holder of element_type. Left empty for types that are not holders.
template <class H>
struct HolderOf {};

template <class T>
struct HolderOf<std::shared_ptr<T>> {
  using element_type = T;
};

template <class H, class = void>
struct IsHolder : std::false_type {};
template <class H>
struct IsHolder<H, std::void_t<typename HolderOf<H>::element_type>> : std::true_type {};

}  // namespace qz::lua
