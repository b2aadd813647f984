// EventHandleModel::EventCenter: the event bus component. Receivers register handlers per event
// type, ordinary or permanent; senders queue events from any thread; each frame the bus delivers
// the oldest queued event on the main thread (permanent handlers first, then ordinary ones) and
// then destroys it, so a delivered event is used once. The bus that wakes last is the instance.
//
// A handler that throws stops that delivery: the remaining handlers are not called, the event is
// not destroyed, and the exception leaves the frame's update (the engine logs it).
//
// Threads: TriggerEvent from any thread (the queue has its own lock); everything else on the main
// thread (the maps have no lock).
#pragma once

#include <map>
#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "foundation/event_receiver.h"
#include "foundation/i_event.h"
#include "foundation/qz_safe_queue.h"

namespace EventHandleModel {

class EventCenter : public qz::engine::Component, public IEventCenter {
 public:
  // The current bus (null when none); never creates one.
  static qz::engine::Handle<EventCenter> Instance();
  static bool Alive();
  // Forgets the instance; the component itself stays.
  static void DestroyInstance();

  bool AddEventListener(EventKind eventType, EventHandle eventHandle, bool isPermanently) override;
  bool AddEventListenerPermanently(EventKind eventType, EventHandle eventHandle);
  // False when the type has no receiver; an emptied receiver stays in its map.
  bool RemoveEventListener(EventKind eventType, const EventHandle& eventHandle) override;
  bool RemoveEventListenerPermanently(EventKind eventType, const EventHandle& eventHandle);

  // Queues `evt` (any thread). Throws std::invalid_argument for a null event.
  void TriggerEvent(std::shared_ptr<IEvent> evt) override;
  // Delivers the oldest queued event, if any.
  void BoardCastEvent() override;
  // Delivers `evt` at once (nothing for null).
  void BoardCastEvent(const std::shared_ptr<IEvent>& evt);
  // Drains the queue, delivering only events of types with permanent handlers and destroying the
  // others undelivered.
  void ProcessAndFilter();

  // Removes every ordinary receiver and empties the queue.
  void Clear();
  // Empties the queue.
  void ClearData();
  // Removes every permanent receiver.
  void ClearPermanently();
  void ClearAll();
  // Clear(): permanent receivers stay.
  void DestroySelf() override;

  // Queued events.
  int QueuedCount() const { return eventQueue_.Count(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using ReceiverMap = std::map<EventKind, std::shared_ptr<EventReceiver>>;
  static bool Add(ReceiverMap& map, const EventKind& type, EventHandle handle);
  static bool Remove(ReceiverMap& map, const EventKind& type, const EventHandle& handle);

  ReceiverMap eventHandlers_;
  ReceiverMap eventHandlersPermanently_;
  Tools::QZSafeQueue<std::shared_ptr<IEvent>> eventQueue_;
};

}  // namespace EventHandleModel
