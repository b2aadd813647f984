// NotificationSender: the scripts' local notifications. A component with one instance that
// survives scene changes; it drives the notification manager component that sits on the same
// scene object (qz::kits::GameNotificationsManager), registers three channels when it starts, and
// relays the manager's delivered and expired events to its own onDelivered / onExpired handlers.
//
// Delivery times are local times of the moment itself (its own offset from UTC, so daylight
// saving is respected). A sender without a manager schedules and cancels nothing: those calls
// throw std::runtime_error "NotificationSender: no notification manager" (Start logs it).
//
// Main thread; a manager event raised on another thread is handed over to the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "kits/notifications/game_notifications_manager.h"

// Subscribers of one sender event, called in the order they were added.
class NotificationEvent {
 public:
  using Handler = std::function<void(std::shared_ptr<qz::kits::PendingNotification>)>;
  using Id = std::uint64_t;

  Id Add(Handler h);
  void Remove(Id id);
  // Removes the first handler for which `same` holds; false when none does.
  bool RemoveFirst(const std::function<bool(const Handler&)>& same);
  void Raise(const std::shared_ptr<qz::kits::PendingNotification>& pending) const;
  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id next_ = 1;
};

class NotificationSender : public qz::engine::Component {
 public:
  static constexpr const char* ChannelId = "game_channel0";
  static constexpr const char* ReminderChannelId = "reminder_channel1";
  static constexpr const char* NewsChannelId = "news_chanel2";
  static constexpr const char* Name = "NotificationSender";

  // The held sender; when it is null or destroyed, the one on the object "NotificationSender"
  // (found, or created) is taken, or added to it.
  static qz::engine::Handle<NotificationSender> Instance();
  // The three channels the sender registers, in order.
  static std::vector<qz::kits::GameNotificationChannel> Channels();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // The notification id, or -1 when the manager made none. `timestamp` in seconds or
  // milliseconds (its first 10 characters are taken as seconds since 1970-01-01 00:00 UTC); one
  // of fewer than 10 characters (sign included) throws std::invalid_argument.
  int SendNotification(const std::string& title, const std::string& body, std::int64_t timestamp,
                       std::optional<int> badgeNumber, bool reschedule, const std::optional<std::string>& channelId,
                       const std::string& smallIcon, const std::string& largeIcon);
  int rescheduleNotification(const std::string& title, const std::string& body,
                             const qz::kits::LocalDateTime& deliveryTime, std::optional<int> badgeNumber,
                             bool reschedule, const std::optional<std::string>& channelId, const std::string& smallIcon,
                             const std::string& largeIcon);
  void CancelPendingNotificationItem(int notificationID);
  void CancelAllPendingNotification();

  qz::engine::Handle<qz::kits::GameNotificationsManager> notificationsManager;
  NotificationEvent onDelivered;
  NotificationEvent onExpired;

 private:
  qz::kits::GameNotificationsManager& Manager();
  void Relay(bool delivered, std::shared_ptr<qz::kits::PendingNotification> pending);

  std::optional<qz::kits::GameNotificationsManager::SubscriptionId> delivered_sub_, expired_sub_;
};

namespace LuaUsage {
// The local time of `secondsSinceEpoch` (localtime_r, with the moment's own UTC offset).
qz::kits::LocalDateTime LocalTimeOf(std::int64_t secondsSinceEpoch);
}  // namespace LuaUsage
