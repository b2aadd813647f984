#include "platform/notification_sender.h"

#include <ctime>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "foundation/loom.h"

using qz::engine::Engine;
using qz::engine::Handle;
using qz::kits::GameNotificationChannel;
using qz::kits::PendingNotification;

namespace {

// The held instance (main thread).
Handle<NotificationSender>& Held() {
  static Handle<NotificationSender> mInstace;
  return mInstace;
}

constexpr const char* kNoManager = "NotificationSender: no notification manager";

GameNotificationChannel Channel(const char* id, const char* name, const char* description) {
  GameNotificationChannel c;
  c.id = id;
  c.name = name;
  c.description = description;
  c.showsBadge = true;
  c.showLights = false;
  c.vibrates = true;
  c.highPriority = false;
  c.style = 4;
  c.privacy = 1;
  return c;
}

}  // namespace

NotificationEvent::Id NotificationEvent::Add(Handler h) {
  handlers_.emplace_back(next_, std::move(h));
  return next_++;
}

void NotificationEvent::Remove(Id id) {
  std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
}

bool NotificationEvent::RemoveFirst(const std::function<bool(const Handler&)>& same) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if (same(it->second)) {
      handlers_.erase(it);
      return true;
    }
  }
  return false;
}

void NotificationEvent::Raise(const std::shared_ptr<PendingNotification>& pending) const {
  const auto handlers = handlers_;  // a handler may subscribe or unsubscribe
  for (const auto& [id, h] : handlers) {
    if (h) h(pending);
  }
}

namespace LuaUsage {
qz::kits::LocalDateTime LocalTimeOf(std::int64_t secondsSinceEpoch) {
  const auto t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) throw std::out_of_range("the delivery moment is out of range");
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_gmtoff};
}
}  // namespace LuaUsage

Handle<NotificationSender> NotificationSender::Instance() {
  auto& held = Held();
  if (!held || qz::engine::IsDestroyed(held)) {
    auto go = Engine::Get().Find(Name);
    if (!go) go = Engine::Get().CreateObject(Name);
    auto sender = go->GetComponent<NotificationSender>();
    if (!sender) sender = go->AddComponent<NotificationSender>();
    held = sender;
  }
  return held;
}

std::vector<GameNotificationChannel> NotificationSender::Channels() {
  return {Channel(ChannelId, "Default Game Channel", "Generic notifications"),
          Channel(ReminderChannelId, "News Channel", "News feed notifications"),
          Channel(NewsChannelId, "Reminder Channel", "Reminder notifications")};
}

void NotificationSender::Awake() {
  gameObject()->SetSurviveScene(true);
  if (!notificationsManager) notificationsManager = GetComponent<qz::kits::GameNotificationsManager>();
}

void NotificationSender::Start() {
  QZPlat::Loom::Init();
  if (!notificationsManager) {
    // A scene may list the manager after the sender: by now every component of the object exists.
    notificationsManager = GetComponent<qz::kits::GameNotificationsManager>();
    if (notificationsManager && isActiveAndEnabled()) OnEnable();
  }
  if (!notificationsManager) {
    qz::engine::Log::Error(kNoManager);
    return;
  }
  notificationsManager->Initialize(Channels());
}

void NotificationSender::OnEnable() {
  if (!notificationsManager) return;
  auto self = Handle<NotificationSender>::From(this);
  auto relay = [self](bool delivered) {
    return [self, delivered](std::shared_ptr<PendingNotification> pending) {
      QZPlat::Loom::DispatchToMainThread(
          [self, delivered, pending] {
            if (!qz::engine::IsDestroyed(self)) self->Relay(delivered, pending);
          },
          false, true);
    };
  };
  delivered_sub_ = notificationsManager->SubscribeDelivered(relay(true));
  expired_sub_ = notificationsManager->SubscribeExpired(relay(false));
}

void NotificationSender::OnDisable() {
  if (!notificationsManager) return;
  if (delivered_sub_) notificationsManager->UnsubscribeDelivered(*delivered_sub_);
  if (expired_sub_) notificationsManager->UnsubscribeExpired(*expired_sub_);
  delivered_sub_.reset();
  expired_sub_.reset();
}

void NotificationSender::Relay(bool delivered, std::shared_ptr<PendingNotification> pending) {
  (delivered ? onDelivered : onExpired).Raise(pending);
}

qz::kits::GameNotificationsManager& NotificationSender::Manager() {
  if (!notificationsManager) throw std::runtime_error(kNoManager);
  return *notificationsManager;
}

int NotificationSender::SendNotification(const std::string& title, const std::string& body, std::int64_t timestamp,
                                         std::optional<int> badgeNumber, bool /*reschedule*/,
                                         const std::optional<std::string>& channelId, const std::string& smallIcon,
                                         const std::string& largeIcon) {
  const std::string text = std::to_string(timestamp);
  if (text.size() < 10) {
    throw std::invalid_argument("SendNotification: the timestamp " + text + " has fewer than 10 characters");
  }
  const std::int64_t seconds = std::stoll(text.substr(0, 10));
  return rescheduleNotification(title, body, LuaUsage::LocalTimeOf(seconds), badgeNumber, false, channelId, smallIcon,
                                largeIcon);
}

int NotificationSender::rescheduleNotification(const std::string& title, const std::string& body,
                                               const qz::kits::LocalDateTime& deliveryTime,
                                               std::optional<int> badgeNumber, bool /*reschedule*/,
                                               const std::optional<std::string>& channelId,
                                               const std::string& smallIcon, const std::string& largeIcon) {
  auto& manager = Manager();
  auto n = manager.CreateNotification();
  if (!n) return -1;
  n->Title = title;
  n->Body = body;
  n->Group = channelId && !channelId->empty() ? *channelId : ChannelId;
  n->DeliveryTime = deliveryTime;
  n->SmallIcon = smallIcon;
  n->LargeIcon = largeIcon;
  if (badgeNumber) n->BadgeNumber = *badgeNumber;
  auto pending = manager.ScheduleNotification(n);
  if (!pending || !pending->Notification || !pending->Notification->Id) {
    throw std::runtime_error("NotificationSender: the notification manager assigned no id");
  }
  return *pending->Notification->Id;
}

void NotificationSender::CancelPendingNotificationItem(int notificationID) { Manager().CancelNotification(notificationID); }

void NotificationSender::CancelAllPendingNotification() { Manager().CancelAllNotifications(); }
