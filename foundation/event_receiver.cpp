#include "foundation/event_receiver.h"

#include <algorithm>
#include <stdexcept>

namespace EventHandleModel {

std::vector<EventHandle>& EventReceiver::List() {
  if (!events_) throw std::logic_error("EventReceiver used after DestroySelf");
  return *events_;
}

bool EventReceiver::AddHandler(EventHandle handle) {
  auto& list = List();
  if (!handle || std::find(list.begin(), list.end(), handle) != list.end()) return false;
  list.push_back(std::move(handle));
  return true;
}

bool EventReceiver::RemoveHandler(const EventHandle& handle) {
  auto& list = List();
  auto it = std::find(list.begin(), list.end(), handle);
  if (!handle || it == list.end()) return false;
  list.erase(it);
  return true;
}

void EventReceiver::BoardcastEvent(const std::shared_ptr<IEvent>& evt) {
  const std::vector<EventHandle> copy = List();
  for (const auto& handler : copy) handler(evt);
}

void EventReceiver::Clear() { List().clear(); }

EventKind EventReceiver::EventType() const {
  if (!eventType_) throw std::logic_error("EventReceiver has no event type");
  return *eventType_;
}

void EventReceiver::DestroySelf() { events_.reset(); }

}  // namespace EventHandleModel
