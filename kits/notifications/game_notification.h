// The notification manager's records: a channel, a notification and a pending (scheduled) one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz::kits {

// A calendar moment in local time, with the offset from UTC that held at that moment.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  long utcOffsetSeconds = 0;
  bool operator==(const LocalDateTime&) const = default;
};

struct GameNotificationChannel {
  std::string id, name, description;
  bool showsBadge = true;
  bool showLights = false;
  bool vibrates = true;
  bool highPriority = false;
  int style = 0;    // the package's importance style
  int privacy = 0;  // lock-screen visibility
  std::vector<int> vibrationPattern;  // empty: none
};

struct GameNotification {
  std::optional<int> Id;
  std::string Title, Body, Group;
  std::optional<LocalDateTime> DeliveryTime;
  std::string SmallIcon, LargeIcon;
  std::optional<int> BadgeNumber;
};

struct PendingNotification {
  std::shared_ptr<GameNotification> Notification;
  bool Reschedule = false;
};

}  // namespace qz::kits
