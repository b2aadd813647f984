// FakeGameNotificationsManager: the stand-in notification manager, registered for scene files as
// "GameNotificationsManager". Tests (and scripts through QZFake.Notifications) drive it.
//
// Ids count up from 1 per manager. Knobs: createReturnsNull, assignNoId, throwOnInitialize
// (Initialize throws std::runtime_error "notification channels refused"). Deliver and Expire take
// a scheduled notification out of the pending list and raise the event with its pending record,
// on the caller's thread or on the kit thread "NotifyKit" (joined before they return); they return
// false for an id that is not pending. The journal records "Initialize" (one entry per channel:
// "id|name|description|badge|lights|vibrates|high|style|privacy|pattern"), "Create", "Schedule"
// (id or "", title, body, group, delivery time "YYYY-MM-DD hh:mm:ss+offset", small icon, large
// icon, badge or ""), "Cancel" (id), "CancelAll", "Subscribe"/"Unsubscribe" (Delivered|Expired).
// Main thread, except Deliver and Expire's kit-thread delivery.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "kits/kit_journal.h"
#include "kits/notifications/game_notifications_manager.h"

namespace qz::kits {

// "YYYY-MM-DD hh:mm:ss+hh:mm".
std::string FormatLocalDateTime(const LocalDateTime& t);

class FakeGameNotificationsManager final : public GameNotificationsManager {
 public:
  // The live fake woken last (null when none): what QZFake.Notifications drives.
  static qz::engine::Handle<FakeGameNotificationsManager> Current();

  void Awake() override;

  bool createReturnsNull = false;
  bool assignNoId = false;
  bool throwOnInitialize = false;

  const std::vector<GameNotificationChannel>& channels() const { return channels_; }
  std::vector<std::shared_ptr<PendingNotification>> Pending() const;
  bool Deliver(int id, bool onKitThread);
  bool Expire(int id, bool onKitThread);
  std::size_t deliveredSubscribers() const { return delivered_.size(); }
  std::size_t expiredSubscribers() const { return expired_.size(); }

  KitJournal& journal() { return journal_; }

  // --- GameNotificationsManager ---
  void Initialize(const std::vector<GameNotificationChannel>& channels) override;
  std::shared_ptr<GameNotification> CreateNotification() override;
  std::shared_ptr<PendingNotification> ScheduleNotification(std::shared_ptr<GameNotification> notification) override;
  void CancelNotification(int id) override;
  void CancelAllNotifications() override;
  SubscriptionId SubscribeDelivered(Handler handler) override;
  void UnsubscribeDelivered(SubscriptionId id) override;
  SubscriptionId SubscribeExpired(Handler handler) override;
  void UnsubscribeExpired(SubscriptionId id) override;

 private:
  bool Raise(int id, bool onKitThread, const std::map<SubscriptionId, Handler>& handlers);

  std::vector<GameNotificationChannel> channels_;
  std::vector<std::shared_ptr<PendingNotification>> pending_;
  std::map<SubscriptionId, Handler> delivered_, expired_;
  SubscriptionId next_subscription_ = 1;
  int next_id_ = 1;
  KitJournal journal_;
};

}  // namespace qz::kits
