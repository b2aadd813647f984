// EventHandleModel::EventReceiver: the ordered handler list of one event type (no duplicates).
// A broadcast calls a copy of the list, so handlers that add or remove handlers change the next
// delivery, not this one. Unusable after DestroySelf (a second DestroySelf does nothing).
//
// Threads: main thread.
#pragma once

#include <optional>
#include <vector>

#include "foundation/i_event.h"

namespace EventHandleModel {

class EventReceiver : public IEventHandlerManger {
 public:
  // False for a handler already in the list (and for the null handler, which is never added).
  bool AddHandler(EventHandle handle) override;
  bool RemoveHandler(const EventHandle& handle) override;
  void BoardcastEvent(const std::shared_ptr<IEvent>& evt) override;
  void Clear() override;

  // The type set with SetEventType; throws std::logic_error when none was set (the bus never
  // sets one on the receivers it creates).
  EventKind EventType() const override;
  void SetEventType(EventKind type) { eventType_ = type; }
  // The type, or nothing when none was set.
  const std::optional<EventKind>& EventTypeIfSet() const { return eventType_; }
  // The empty text.
  std::string ToSring() const override { return {}; }
  void DestroySelf() override;

  // Number of handlers (0 after DestroySelf).
  size_t Count() const { return events_ ? events_->size() : 0; }

 private:
  std::vector<EventHandle>& List();

  std::optional<EventKind> eventType_;
  std::optional<std::vector<EventHandle>> events_{std::in_place};
};

}  // namespace EventHandleModel
