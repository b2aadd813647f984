// The userdata layout of a bound C++ object and the low-level push/check helpers behind Stack<T>.
// Binding files do not use this header directly.
#pragma once

#include <lua.hpp>

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "binding/holder.h"

namespace qz::lua::detail {

// One id per C++ class, the same in every VM of the process.
using ClassId = const void*;
template <class T>
struct ClassTag {
  static constexpr char tag = 0;
};
template <class T>
constexpr ClassId ClassIdOf() {
  return &ClassTag<std::remove_cv_t<T>>::tag;
}

// Lives inside a full userdata. cls is the class the object was pushed as: its most-derived
// registered class, which may lie below the holder's own class.
struct ObjectBox {
  explicit ObjectBox(ClassId c) : cls(c) {}
  virtual ~ObjectBox() = default;
  ObjectBox(const ObjectBox&) = delete;
  ObjectBox& operator=(const ObjectBox&) = delete;
  // The object as a pointer to cls, or nullptr once it is gone.
  virtual void* Get() const noexcept = 0;
  // The owner when the object is held by a std::shared_ptr (empty for other holders and for
  // objects pushed by reference).
  virtual std::shared_ptr<void> Owner() const { return {}; }
  ClassId cls;
};

// `complete`: cls is the object's dynamic class, not T, so the object is handed out as its
// complete object (which is what a pointer to its most-derived class points at).
template <class T, class H>
struct HolderBox final : ObjectBox {
  HolderBox(ClassId c, H h, bool complete = false) : ObjectBox(c), holder(std::move(h)), as_complete(complete) {}
  void* Get() const noexcept override {
    const T* p = HolderTraits<T>::Get(holder);
    if constexpr (std::is_polymorphic_v<T>) {
      if (as_complete) return const_cast<void*>(dynamic_cast<const void*>(p));
    }
    return const_cast<void*>(static_cast<const void*>(p));
  }
  std::shared_ptr<void> Owner() const override {
    if constexpr (std::is_same_v<H, std::shared_ptr<T>>) {
      return std::const_pointer_cast<void>(std::static_pointer_cast<const void>(holder));
    } else {
      return {};
    }
  }
  H holder;
  bool as_complete;
};

// The box of a Lua value when it is a bound object, else nullptr.
ObjectBox* ToBox(lua_State* L, int idx);
// Match score of the value at idx for a parameter of class `want` (0 = no match).
int MatchObject(lua_State* L, int idx, ClassId want, bool nil_ok);
// Pointer to `want` from the value at idx, or nullptr (nil, destroyed, other class).
void* ToObject(lua_State* L, int idx, ClassId want);
// As ToObject, but raises a Lua argument error for a value that is not an object of `want`
// (nil included), and for a destroyed object unless gone_ok (then it gives nullptr).
void* CheckObject(lua_State* L, int idx, ClassId want, bool gone_ok = false);
// Pushes the live userdata already made for (object pointer, class) if there is one.
bool PushCached(lua_State* L, ClassId cls, const void* object);
// Sets the metatable of the userdata on top of the stack and remembers it for PushCached.
void AttachClass(lua_State* L, ClassId cls, const void* object);
// Whether `from` is `want` or derives from it in the VM's registered class graph.
bool DerivesFrom(lua_State* L, ClassId from, ClassId want);
// The class registered in this VM for the C++ type `dynamic` when it derives from `declared` in the
// registered graph, else `declared`.
ClassId DynamicClass(lua_State* L, const std::type_info& dynamic, ClassId declared);

// A polymorphic object goes to Lua as its most-derived registered class, so a T handed out through
// a holder or pointer of its base still shows its own members. One userdata per object and class:
// the cache is keyed by the pointer of the class pushed as.
template <class T, class H>
void PushHolder(lua_State* L, H holder) {
  T* p = HolderTraits<T>::Get(holder);
  if (p == nullptr) {
    lua_pushnil(L);
    return;
  }
  ClassId cls = ClassIdOf<T>();
  const void* key = p;
  bool complete = false;
  if constexpr (std::is_polymorphic_v<T>) {
    if (const std::type_info& dynamic = typeid(*p); dynamic != typeid(T)) {
      if (ClassId d = DynamicClass(L, dynamic, cls); d != cls) {
        cls = d;
        key = dynamic_cast<const void*>(p);
        complete = true;
      }
    }
  }
  if (PushCached(L, cls, key)) return;
  void* mem = lua_newuserdatauv(L, sizeof(HolderBox<T, H>), 0);
  new (mem) HolderBox<T, H>(cls, std::move(holder), complete);
  AttachClass(L, cls, key);
}

template <class T, class = void>
struct HasFromRaw : std::false_type {};
template <class T>
struct HasFromRaw<T, std::void_t<decltype(HolderTraits<T>::FromRaw(std::declval<T*>()))>> : std::true_type {};

template <class T, class = void>
struct SharesFromThis : std::false_type {};
template <class T>
struct SharesFromThis<T, std::void_t<decltype(std::declval<T&>().weak_from_this())>> : std::true_type {};

// Pushes an object given by pointer or reference: through the holder's FromRaw when it has one;
// for shared_ptr classes the existing owner when the class shares from this, otherwise a
// reference that does not own the object (for singletons and objects owned elsewhere).
template <class T>
void PushPointer(lua_State* L, T* p) {
  using U = std::remove_cv_t<T>;
  U* q = const_cast<U*>(p);
  if (q == nullptr) {
    lua_pushnil(L);
  } else if constexpr (HasFromRaw<U>::value) {
    PushHolder<U>(L, HolderTraits<U>::FromRaw(q));
  } else {
    static_assert(std::is_same_v<typename HolderTraits<U>::Holder, std::shared_ptr<U>>,
                  "pushing this class by pointer needs HolderTraits<T>::FromRaw");
    std::shared_ptr<U> sp;
    if constexpr (SharesFromThis<U>::value) {
      if (auto owner = q->weak_from_this().lock()) sp = std::shared_ptr<U>(owner, q);
    }
    if (!sp) sp = std::shared_ptr<U>(std::shared_ptr<U>(), q);
    PushHolder<U>(L, std::move(sp));
  }
}

}  // namespace qz::lua::detail
