// GameNotificationsManager: the local-notification manager component of the notification package
// (channels, create, schedule with ids, cancel, cancel all, delivered and expired events). It sits
// on a scene object beside its users. The stand-in's implementation is FakeGameNotificationsManager.
//
// Main thread, except that the package may raise its events on another thread (subscribers hand
// them over to the main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "kits/notifications/game_notification.h"

namespace qz::kits {

class GameNotificationsManager : public qz::engine::Component {
 public:
  using Handler = std::function<void(std::shared_ptr<PendingNotification>)>;
  using SubscriptionId = std::uint64_t;

  virtual void Initialize(const std::vector<GameNotificationChannel>& channels) = 0;
  // A new notification to fill; may be null.
  virtual std::shared_ptr<GameNotification> CreateNotification() = 0;
  // Schedules it; the pending record's notification carries the id the package assigned.
  virtual std::shared_ptr<PendingNotification> ScheduleNotification(std::shared_ptr<GameNotification> notification) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual void CancelAllNotifications() = 0;

  virtual SubscriptionId SubscribeDelivered(Handler handler) = 0;
  virtual void UnsubscribeDelivered(SubscriptionId id) = 0;
  virtual SubscriptionId SubscribeExpired(Handler handler) = 0;
  virtual void UnsubscribeExpired(SubscriptionId id) = 0;
};

}  // namespace qz::kits
