// Weak handles to engine objects.
//
// A Handle<T> never keeps its object alive and never dangles: once the engine destroys the object
// (at the end of the frame for Destroy, at once for DestroyImmediate) the handle tests false, Get()
// returns null and -> throws MissingReferenceException. Testing a handle (operator bool,
// IsDestroyed) is safe from any thread; dereferencing is main-thread only, like every object.
// Copying or assigning one Handle variable concurrently from two threads is a data race.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/object.h"

namespace qz::engine {

template <class T>
class Handle {
 public:
  using element_type = T;

  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: a null handle reads naturally

  // A handle to a live object (null stays null).
  static Handle From(T* object) {
    Handle h;
    if (object != nullptr) {
      h.cell_ = static_cast<const Object*>(object)->cell();
      h.ptr_ = object;
    }
    return h;
  }

  // Derived -> base.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other)  // NOLINT: implicit like a pointer conversion
      : cell_(other.cell_), ptr_(other.ptr_) {}

  explicit operator bool() const { return Alive(); }
  bool Alive() const { return cell_ && cell_->object.load(std::memory_order_acquire) != nullptr; }

  T* Get() const { return Alive() ? ptr_ : nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  // Base -> derived; a null handle when the object is not a U (or is gone).
  template <class U>
  Handle<U> As() const {
    Handle<U> h;
    if (U* p = dynamic_cast<U*>(Get())) {
      h.cell_ = cell_;
      h.ptr_ = p;
    }
    return h;
  }

  // Identity of the object (also of destroyed ones): two handles are equal when they were made for
  // the same object.
  const void* Identity() const { return cell_.get(); }

  template <class U>
  bool operator==(const Handle<U>& o) const { return cell_ == o.cell_; }
  bool operator==(std::nullptr_t) const { return !Alive(); }

  void Reset() {
    cell_.reset();
    ptr_ = nullptr;
  }

 private:
  template <class U>
  friend class Handle;

  T& Deref() const {
    T* p = Get();
    if (p == nullptr) {
      throw MissingReferenceException("The object has been destroyed but you are still trying to access it.");
    }
    return *p;
  }

  std::shared_ptr<detail::Cell> cell_;
  T* ptr_ = nullptr;
};

// True for a null handle and for a handle whose object was destroyed. Any thread.
template <class T>
bool IsDestroyed(const Handle<T>& h) {
  return !h.Alive();
}

class SceneObject;
class Component;
using ObjectHandle = Handle<SceneObject>;

}  // namespace qz::engine

template <class T>
struct std::hash<qz::engine::Handle<T>> {
  std::size_t operator()(const qz::engine::Handle<T>& h) const noexcept { return std::hash<const void*>()(h.Identity()); }
};
