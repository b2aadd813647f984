// The event bus contracts (namespace EventHandleModel): events, handlers, handler managers and the
// bus interface.
//
// An event type is a value of an enumeration; two types are the same when they are the same value
// of the same enumeration (EventKind keeps both). Handlers have identity: copies of one EventHandle
// are the same handler, so it can be found again for removal.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "foundation/i_destroy.h"

namespace EventHandleModel {

// Event types that scripts give (plain integers) belong to this enumeration.
enum class ScriptEventType : int64_t {};

class EventKind {
 public:
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  EventKind(E value)  // NOLINT: any enumeration value is an event type
      : type_(typeid(E)), value_(static_cast<int64_t>(value)) {}

  const std::type_index& EnumType() const { return type_; }
  int64_t Value() const { return value_; }

  bool operator==(const EventKind& o) const { return type_ == o.type_ && value_ == o.value_; }
  bool operator<(const EventKind& o) const { return type_ != o.type_ ? type_ < o.type_ : value_ < o.value_; }

 private:
  std::type_index type_;
  int64_t value_;
};

class IEvent : public virtual Common::IDestroy {
 public:
  virtual EventKind EventType() const = 0;
  virtual std::string ToSring() const = 0;
};

// A handler: one event in, nothing out.
class EventHandle {
 public:
  using Function = std::function<void(const std::shared_ptr<IEvent>&)>;

  EventHandle() = default;
  EventHandle(std::nullptr_t) {}  // NOLINT: the null handler
  // A new handler (its own identity).
  template <class F, class = std::enable_if_t<std::is_constructible_v<Function, F&&> &&
                                              !std::is_same_v<std::decay_t<F>, EventHandle> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
  EventHandle(F&& fn)  // NOLINT: a function reads naturally as a handler
      : fn_(std::make_shared<const Function>(std::forward<F>(fn))), id_(fn_.get()) {
    if (!*fn_) Reset();
  }
  // A handler whose identity is `identity` (e.g. the script function behind it).
  EventHandle(Function fn, const void* identity)
      : fn_(std::make_shared<const Function>(std::move(fn))), id_(identity) {
    if (!*fn_) Reset();
  }

  explicit operator bool() const { return fn_ != nullptr; }
  bool operator==(const EventHandle& o) const { return id_ == o.id_; }
  void operator()(const std::shared_ptr<IEvent>& evt) const { (*fn_)(evt); }
  const void* Identity() const { return id_; }

 private:
  void Reset() {
    fn_.reset();
    id_ = nullptr;
  }
  std::shared_ptr<const Function> fn_;
  const void* id_ = nullptr;
};

class IEventHandlerManger : public IEvent {
 public:
  virtual bool AddHandler(EventHandle handle) = 0;
  virtual bool RemoveHandler(const EventHandle& handle) = 0;
  virtual void BoardcastEvent(const std::shared_ptr<IEvent>& evt) = 0;
  virtual void Clear() = 0;
};

class IEventCenter : public virtual Common::IDestroy {
 public:
  virtual bool AddEventListener(EventKind eventType, EventHandle eventHandle, bool isPermanently) = 0;
  virtual bool RemoveEventListener(EventKind eventType, const EventHandle& eventHandle) = 0;
  virtual void TriggerEvent(std::shared_ptr<IEvent> evt) = 0;
  virtual void BoardCastEvent() = 0;
};

}  // namespace EventHandleModel
