#include "foundation/event_center.h"

#include <stdexcept>

namespace EventHandleModel {
namespace {
qz::engine::Handle<EventCenter> g_instance;  // main thread only
}  // namespace

qz::engine::Handle<EventCenter> EventCenter::Instance() { return g_instance.Alive() ? g_instance : nullptr; }

bool EventCenter::Alive() { return g_instance.Alive(); }

void EventCenter::DestroyInstance() { g_instance.Reset(); }

bool EventCenter::Add(ReceiverMap& map, const EventKind& type, EventHandle handle) {
  auto it = map.find(type);
  if (it == map.end()) it = map.emplace(type, std::make_shared<EventReceiver>()).first;
  return it->second->AddHandler(std::move(handle));
}

bool EventCenter::Remove(ReceiverMap& map, const EventKind& type, const EventHandle& handle) {
  auto it = map.find(type);
  return it != map.end() && it->second->RemoveHandler(handle);
}

bool EventCenter::AddEventListener(EventKind eventType, EventHandle eventHandle, bool isPermanently) {
  return Add(isPermanently ? eventHandlersPermanently_ : eventHandlers_, eventType, std::move(eventHandle));
}

bool EventCenter::AddEventListenerPermanently(EventKind eventType, EventHandle eventHandle) {
  return Add(eventHandlersPermanently_, eventType, std::move(eventHandle));
}

bool EventCenter::RemoveEventListener(EventKind eventType, const EventHandle& eventHandle) {
  return Remove(eventHandlers_, eventType, eventHandle);
}

bool EventCenter::RemoveEventListenerPermanently(EventKind eventType, const EventHandle& eventHandle) {
  return Remove(eventHandlersPermanently_, eventType, eventHandle);
}

void EventCenter::TriggerEvent(std::shared_ptr<IEvent> evt) {
  if (!evt) throw std::invalid_argument("TriggerEvent: the event is null");
  eventQueue_.Enqueue(std::move(evt));
}

void EventCenter::BoardCastEvent() {
  if (eventQueue_.Count() == 0) return;  // the main thread is the only taker
  BoardCastEvent(eventQueue_.Dequeue());
}

void EventCenter::BoardCastEvent(const std::shared_ptr<IEvent>& evt) {
  if (!evt) return;
  const EventKind type = evt->EventType();
  // Receivers are held while they broadcast: a handler may clear the maps.
  if (auto it = eventHandlersPermanently_.find(type); it != eventHandlersPermanently_.end()) {
    auto receiver = it->second;
    receiver->BoardcastEvent(evt);
  }
  if (auto it = eventHandlers_.find(type); it != eventHandlers_.end()) {
    auto receiver = it->second;
    receiver->BoardcastEvent(evt);
  }
  evt->DestroySelf();
}

void EventCenter::ProcessAndFilter() {
  while (eventQueue_.Count() > 0) {
    auto evt = eventQueue_.Dequeue();
    if (!evt) continue;
    if (eventHandlersPermanently_.count(evt->EventType()) != 0) {
      BoardCastEvent(evt);
    } else {
      evt->DestroySelf();
    }
  }
}

void EventCenter::Clear() {
  ReceiverMap dropped;
  dropped.swap(eventHandlers_);
  ClearData();
}

void EventCenter::ClearData() { eventQueue_.Clear(); }

void EventCenter::ClearPermanently() {
  ReceiverMap dropped;
  dropped.swap(eventHandlersPermanently_);
}

void EventCenter::ClearAll() {
  Clear();
  ClearPermanently();
}

void EventCenter::DestroySelf() { Clear(); }

void EventCenter::Awake() { g_instance = qz::engine::Handle<EventCenter>::From(this); }

void EventCenter::Update() { BoardCastEvent(); }

void EventCenter::OnDestroy() { ClearAll(); }

}  // namespace EventHandleModel
