/*
 * Plays the notification manager in memory: scheduling puts a record in a pending list, and
 * cancelling, delivering or expiring takes it out. Awake makes a manager the current one, which is
 * how scripts reach it. Calls from the game side are journalled before they take effect, while
 * Deliver and Expire, the test's side, are not. Both go through Raise and differ only in the
 * subscriber map they pass.
 */
#include "kits/notifications/fake_game_notifications_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "kits/kit_completion.h"

namespace qz::kits {

namespace {

qz::engine::Handle<FakeGameNotificationsManager>& CurrentSlot() {
  static qz::engine::Handle<FakeGameNotificationsManager> current;
  return current;
}

std::string Flag(bool b) { return b ? "true" : "false"; }

std::string ChannelText(const GameNotificationChannel& c) {
  std::string pattern;
  // The inner parentheses pick the separator before the number is added: {0, 250, 100} becomes
  // "0,250,100", and an empty pattern stays "".
  for (int v : c.vibrationPattern) pattern += (pattern.empty() ? "" : ",") + std::to_string(v);
  return c.id + "|" + c.name + "|" + c.description + "|" + Flag(c.showsBadge) + "|" + Flag(c.showLights) + "|" +
         Flag(c.vibrates) + "|" + Flag(c.highPriority) + "|" + std::to_string(c.style) + "|" +
         std::to_string(c.privacy) + "|" + pattern;
}

}  // namespace

std::string FormatLocalDateTime(const LocalDateTime& t) {
  // The sign is printed on its own, so the hour and minute parts must come from the absolute
  // value. For -12600 that is 12600: 12600 / 3600 = 3, and the rest 1800 / 60 = 30, giving
  // "-03:30".
  const long off = std::labs(t.utcOffsetSeconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d%c%02ld:%02ld", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.utcOffsetSeconds < 0 ? '-' : '+', off / 3600, (off % 3600) / 60);
  return buf;
}

qz::engine::Handle<FakeGameNotificationsManager> FakeGameNotificationsManager::Current() {
  auto h = CurrentSlot();
  // The slot is not cleared when its manager is destroyed, so the handle is checked on each call.
  if (qz::engine::IsDestroyed(h)) return {};
  return h;
}

void FakeGameNotificationsManager::Awake() {
  CurrentSlot() = qz::engine::Handle<FakeGameNotificationsManager>::From(this);
}

std::vector<std::shared_ptr<PendingNotification>> FakeGameNotificationsManager::Pending() const { return pending_; }

void FakeGameNotificationsManager::Initialize(const std::vector<GameNotificationChannel>& channels) {
  std::vector<std::string> args;
  for (const auto& c : channels) args.push_back(ChannelText(c));
  // Recorded before the throw, so a refused Initialize is still in the journal while channels_
  // keeps its earlier value.
  journal_.Add("Initialize", std::move(args));
  if (throwOnInitialize) throw std::runtime_error("notification channels refused");
  channels_ = channels;
}

std::shared_ptr<GameNotification> FakeGameNotificationsManager::CreateNotification() {
  journal_.Add("Create");
  if (createReturnsNull) return nullptr;
  return std::make_shared<GameNotification>();
}

std::shared_ptr<PendingNotification> FakeGameNotificationsManager::ScheduleNotification(
    std::shared_ptr<GameNotification> notification) {
  if (!notification) throw std::invalid_argument("ScheduleNotification: no notification");
  // An id set by the caller is kept and does not advance the counter. The id is written into the
  // shared object, so the caller's own pointer sees it too.
  if (!assignNoId && !notification->Id) notification->Id = next_id_++;
  const auto& n = *notification;
  journal_.Add("Schedule", {n.Id ? std::to_string(*n.Id) : "", n.Title, n.Body, n.Group,
                            n.DeliveryTime ? FormatLocalDateTime(*n.DeliveryTime) : "", n.SmallIcon, n.LargeIcon,
                            n.BadgeNumber ? std::to_string(*n.BadgeNumber) : ""});
  auto pending = std::make_shared<PendingNotification>();
  pending->Notification = std::move(notification);
  pending_.push_back(pending);
  return pending;
}

void FakeGameNotificationsManager::CancelNotification(int id) {
  journal_.Add("Cancel", {std::to_string(id)});
  // Id is optional, and an empty one equals no number, so notifications scheduled without an id
  // stay until CancelAllNotifications.
  std::erase_if(pending_, [id](const auto& p) { return p->Notification->Id == id; });
}

void FakeGameNotificationsManager::CancelAllNotifications() {
  journal_.Add("CancelAll");
  pending_.clear();
}

GameNotificationsManager::SubscriptionId FakeGameNotificationsManager::SubscribeDelivered(Handler handler) {
  journal_.Add("Subscribe", {"Delivered"});
  // Both events draw from the same counter, so an id is unique across the two maps.
  delivered_.emplace(next_subscription_, std::move(handler));
  return next_subscription_++;
}
void FakeGameNotificationsManager::UnsubscribeDelivered(SubscriptionId id) {
  journal_.Add("Unsubscribe", {"Delivered"});
  delivered_.erase(id);
}
GameNotificationsManager::SubscriptionId FakeGameNotificationsManager::SubscribeExpired(Handler handler) {
  journal_.Add("Subscribe", {"Expired"});
  expired_.emplace(next_subscription_, std::move(handler));
  return next_subscription_++;
}
void FakeGameNotificationsManager::UnsubscribeExpired(SubscriptionId id) {
  journal_.Add("Unsubscribe", {"Expired"});
  expired_.erase(id);
}

bool FakeGameNotificationsManager::Deliver(int id, bool onKitThread) { return Raise(id, onKitThread, delivered_); }
bool FakeGameNotificationsManager::Expire(int id, bool onKitThread) { return Raise(id, onKitThread, expired_); }

bool FakeGameNotificationsManager::Raise(int id, bool onKitThread, const std::map<SubscriptionId, Handler>& handlers) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& p) { return p->Notification->Id == id; });
  if (it == pending_.end()) return false;
  // The record is kept and erased before any handler runs, so a handler that raises the same id
  // again gets false.
  auto record = *it;
  pending_.erase(it);
  std::vector<Handler> calls;
  // Handlers are copied first, so they may subscribe or unsubscribe while the event is raised;
  // such a change counts from the next event. The map is ordered by id, so they run in the order
  // they subscribed.
  for (const auto& [sid, h] : handlers) calls.push_back(h);
  auto raise = [&] {
    for (const auto& h : calls) h(record);
  };
  if (onKitThread) {
    // `raise` holds references to locals of this call, which is why the kit thread has to be
    // joined before returning.
    RunOnKitThread("NotifyKit", raise);
  } else {
    raise();
  }
  return true;
}

}  // namespace qz::kits
