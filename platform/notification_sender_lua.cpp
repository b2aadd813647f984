// NotificationSender, GameNotification and PendingNotification for scripts.
//
// Events: sender:onDelivered("+", fn) subscribes fn, sender:onDelivered("-", fn) removes it (the
// same for onExpired); fn gets the manager's PendingNotification.
// Delivery times cross as tables in the form of os.date("*t"): {year=, month=, day=, hour=, min=,
// sec=} (a missing hour, min or sec is 0). A notification's DeliveryTime reads back the same way
// with one more member, utcOffset (seconds east of UTC).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "binding/delegate.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "platform/notification_sender.h"
#include "platform/platform_services_lua.h"

namespace {

using qz::kits::GameNotification;
using qz::kits::LocalDateTime;
using qz::kits::PendingNotification;
using qz::lua::LuaTable;
using Handler = NotificationEvent::Handler;
using LuaHandler = qz::lua::Delegate<void(std::shared_ptr<PendingNotification>)>;

LocalDateTime FromTable(const LuaTable& t) {
  auto field = [&](const char* k, std::optional<int> def) {
    auto v = t.Get<std::optional<lua_Integer>>(k);
    if (!v && !def) throw std::invalid_argument(std::string("the delivery time has no ") + k);
    return static_cast<int>(v.value_or(*def));
  };
  std::tm tm{};
  tm.tm_year = field("year", std::nullopt) - 1900;
  tm.tm_mon = field("month", std::nullopt) - 1;
  tm.tm_mday = field("day", std::nullopt);
  tm.tm_hour = field("hour", 0);
  tm.tm_min = field("min", 0);
  tm.tm_sec = field("sec", 0);
  auto isdst = t.Get<std::optional<bool>>("isdst");
  tm.tm_isdst = isdst ? (*isdst ? 1 : 0) : -1;
  std::mktime(&tm);  // normalises the fields and sets the offset that holds at that local moment
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_gmtoff};
}

LuaTable ToTable(lua_State* L, const LocalDateTime& d) {
  auto t = qz::lua::Vm::From(L).NewTable();
  t.Set("year", d.year);
  t.Set("month", d.month);
  t.Set("day", d.day);
  t.Set("hour", d.hour);
  t.Set("min", d.minute);
  t.Set("sec", d.second);
  t.Set("utcOffset", static_cast<lua_Integer>(d.utcOffsetSeconds));
  return t;
}

void Subscribe(NotificationEvent& e, const std::string& op, const LuaHandler& fn) {
  if (op == "+") {
    e.Add(Handler(fn));
  } else if (op == "-") {
    e.RemoveFirst([&](const Handler& h) {
      const auto* d = h.target<LuaHandler>();
      return d != nullptr && *d == fn;
    });
  } else {
    throw std::invalid_argument("event operation must be \"+\" or \"-\", not \"" + op + "\"");
  }
}

}  // namespace

void RegisterNotificationSenderLua(qz::lua::Registry& r) {
  using S = NotificationSender;
  using Text = std::optional<std::string>;
  r.Class<GameNotification>("GameNotification")
      .Field("Id", &GameNotification::Id)
      .Field("Title", &GameNotification::Title)
      .Field("Body", &GameNotification::Body)
      .Field("Group", &GameNotification::Group)
      .Field("SmallIcon", &GameNotification::SmallIcon)
      .Field("LargeIcon", &GameNotification::LargeIcon)
      .Field("BadgeNumber", &GameNotification::BadgeNumber)
      .Property("DeliveryTime", [](const GameNotification& n, lua_State* L) -> std::optional<LuaTable> {
        if (!n.DeliveryTime) return std::nullopt;
        return ToTable(L, *n.DeliveryTime);
      });
  r.Class<PendingNotification>("PendingNotification")
      .Field("Notification", &PendingNotification::Notification)
      .Field("Reschedule", &PendingNotification::Reschedule);

  r.Class<S, qz::engine::Component>("NotificationSender")
      .StaticProperty("Instance", [] { return S::Instance(); })
      .StaticProperty("ChannelId", [] { return std::string(S::ChannelId); })
      .StaticProperty("ReminderChannelId", [] { return std::string(S::ReminderChannelId); })
      .StaticProperty("NewsChannelId", [] { return std::string(S::NewsChannelId); })
      .StaticProperty("Name", [] { return std::string(S::Name); })
      .Method("SendNotification",
              [](S& s, const std::string& title, const std::string& body, std::int64_t timestamp,
                 std::optional<int> badge, std::optional<bool> reschedule, Text channelId, Text smallIcon,
                 Text largeIcon) {
                return s.SendNotification(title, body, timestamp, badge, reschedule.value_or(false), channelId,
                                          smallIcon.value_or(""), largeIcon.value_or(""));
              })
      .Method("rescheduleNotification",
              [](S& s, const std::string& title, const std::string& body, const LuaTable& deliveryTime,
                 std::optional<int> badge, std::optional<bool> reschedule, Text channelId, Text smallIcon,
                 Text largeIcon) {
                return s.rescheduleNotification(title, body, FromTable(deliveryTime), badge,
                                                reschedule.value_or(false), channelId, smallIcon.value_or(""),
                                                largeIcon.value_or(""));
              })
      .Method("CancelPendingNotificationItem", &S::CancelPendingNotificationItem)
      .Method("CancelAllPendingNotification", &S::CancelAllPendingNotification)
      .Method("onDelivered",
              [](S& s, const std::string& op, const LuaHandler& fn) { Subscribe(s.onDelivered, op, fn); })
      .Method("onExpired", [](S& s, const std::string& op, const LuaHandler& fn) { Subscribe(s.onExpired, op, fn); });
}
