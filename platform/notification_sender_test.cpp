#include "platform/notification_sender.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "binding/lua_error.h"
#include "engine/scene_object.h"
#include "engine/component_registry.h"
#include "kits/notifications/fake_game_notifications_manager.h"
#include "platform/platform_components.h"
#include "platform/platform_services_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::LogType;
using qz::kits::FakeGameNotificationsManager;

// Sets TZ for the test and restores it after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class NotificationSenderTest : public qz::platform_testing::PlatformServicesFixture {
 protected:
  // The scene's layout: the manager and the sender on the object "NotificationSender".
  void MakeSenderWithManager() {
    auto go = Engine::Get().CreateObject("NotificationSender");
    manager_ = go->AddComponent<FakeGameNotificationsManager>();
    go->AddComponent<NotificationSender>();
    Frames(1);  // Start registers the channels
    vm_->DoString("sender = NotificationSender.Instance");
  }
  std::vector<std::string> LastSchedule() { return manager_->journal().Calls("Schedule").back().args; }
  std::string ScriptError(const std::string& code) {
    try {
      vm_->DoString(code);
    } catch (const qz::lua::LuaError& e) {
      return e.message();
    }
    return "no error";
  }
  qz::engine::Handle<FakeGameNotificationsManager> manager_;
};

// The scene names the manager, here on another object than the sender.
TEST_F(NotificationSenderTest, ASceneFileSetsTheManagerOfTheSender) {
  RegisterPlatformComponents();
  qz::engine::ComponentRegistry::Register<FakeGameNotificationsManager>("GameNotificationsManager");
  Engine::Get().LoadScene(R"({"objects": [
      {"name": "Notifications", "components": [{"type": "GameNotificationsManager"}]},
      {"name": "NotificationSender", "components": [{"type": "NotificationSender",
          "fields": {"notificationsManager": "Notifications:GameNotificationsManager"}}]}]})",
                          "scene.json");
  Frames(1);
  manager_ = Engine::Get().Find("Notifications")->GetComponent<FakeGameNotificationsManager>();
  ASSERT_TRUE(manager_);
  EXPECT_EQ(Eval("result = tostring(NotificationSender.Instance:SendNotification('t', 'b', 1700000000))"), "1");
  EXPECT_EQ(manager_->journal().Calls("Schedule").size(), 1u);
  EXPECT_EQ(manager_->journal().Calls("Initialize").size(), 1u);
}

TEST_F(NotificationSenderTest, StartRegistersTheThreeChannelsWithTheirSwappedNames) {
  MakeSenderWithManager();
  EXPECT_EQ(manager_->journal().Calls("Initialize")[0].args,
            (std::vector<std::string>{"game_channel0|Default Game Channel|Generic notifications|true|false|true|false|4|1|",
                                      "reminder_channel1|News Channel|News feed notifications|true|false|true|false|4|1|",
                                      "news_chanel2|Reminder Channel|Reminder notifications|true|false|true|false|4|1|"}));
  EXPECT_EQ(Eval("result = table.concat({NotificationSender.ChannelId, NotificationSender.ReminderChannelId, "
                 "NotificationSender.NewsChannelId, NotificationSender.Name}, ' ')"),
            "game_channel0 reminder_channel1 news_chanel2 NotificationSender");
}

TEST_F(NotificationSenderTest, MillisecondAndSecondTimestampsGiveTheMomentsOwnLocalTime) {
  ScopedTimeZone tz("Europe/Berlin");
  MakeSenderWithManager();
  struct Case {
    const char* timestamp;
    const char* delivery;
  };
  // Winter (+01:00) and summer (+02:00): the offset of 1970 would be wrong in summer.
  for (const Case c : {Case{"1700000000123", "2023-11-14 23:13:20+01:00"}, Case{"1700000000", "2023-11-14 23:13:20+01:00"},
                       Case{"1690000000000", "2023-07-22 06:26:40+02:00"}}) {
    SCOPED_TRACE(c.timestamp);
    vm_->DoString(std::string("id = sender:SendNotification('T', 'B', ") + c.timestamp + ")");
    EXPECT_EQ(LastSchedule()[4], c.delivery);
  }
}

TEST_F(NotificationSenderTest, TheNotificationCarriesItsFieldsTheDefaultGroupAndABadgeOnlyWhenGiven) {
  MakeSenderWithManager();
  struct Case {
    const char* args;
    std::vector<std::string> schedule;  // id, title, body, group, (time), small, large, badge
  };
  for (const auto& c : {Case{"'T', 'B', 1700000000", {"1", "T", "B", "game_channel0", "", "", ""}},
                        Case{"'T', 'B', 1700000000, nil, true, '', 's', 'l'", {"2", "T", "B", "game_channel0", "s", "l", ""}},
                        Case{"'T', 'B', 1700000000, 5, false, 'news_chanel2', 's', 'l'", {"3", "T", "B", "news_chanel2", "s", "l", "5"}}}) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Eval(std::string("result = tostring(sender:SendNotification(") + c.args + "))"), c.schedule[0]);
    auto got = LastSchedule();
    got.erase(got.begin() + 4);
    EXPECT_EQ(got, c.schedule);
  }
}

TEST_F(NotificationSenderTest, BadTimestampsAndAMissingManagerAreScriptErrors) {
  MakeSenderWithManager();
  for (const char* ts : {"999999999", "-99999999", "0"}) {
    EXPECT_NE(ScriptError(std::string("sender:SendNotification('T', 'B', ") + ts + ")").find("has fewer than 10 characters"),
              std::string::npos);
  }
  EXPECT_EQ(ScriptError("sender:SendNotification('T', 'B', -999999999)"), "no error") << "ten characters with the sign";
  EXPECT_TRUE(manager_->journal().Calls("Schedule").size() == 1);

  Engine::Get().DestroyImmediate(manager_);
  auto bare = Engine::Get().CreateObject("other")->AddComponent<NotificationSender>();
  vm_->SetGlobal("bare", bare);
  Frames(1);
  EXPECT_TRUE(log_.Contains(LogType::Error, "NotificationSender: no notification manager")) << "at start";
  for (const char* call : {"bare:SendNotification('T', 'B', 1700000000)", "bare:CancelPendingNotificationItem(1)",
                           "bare:CancelAllPendingNotification()"}) {
    EXPECT_NE(ScriptError(call).find("NotificationSender: no notification manager"), std::string::npos) << call;
  }
}

TEST_F(NotificationSenderTest, NoNotificationGivesMinusOneAndNoIdIsAnErrorAfterScheduling) {
  MakeSenderWithManager();
  manager_->createReturnsNull = true;
  EXPECT_EQ(Eval("result = tostring(sender:SendNotification('T', 'B', 1700000000))"), "-1");
  manager_->createReturnsNull = false;
  manager_->assignNoId = true;
  EXPECT_NE(ScriptError("sender:SendNotification('T', 'B', 1700000000)").find("assigned no id"), std::string::npos);
  EXPECT_EQ(manager_->journal().Calls("Schedule").size(), 1u);
}

TEST_F(NotificationSenderTest, RescheduleTakesALocalDateTimeTable) {
  ScopedTimeZone tz("Europe/Berlin");
  MakeSenderWithManager();
  EXPECT_EQ(Eval("result = tostring(sender:rescheduleNotification('T', 'B', {year=2024, month=7, day=1, hour=9, min=30}))"),
            "1");
  EXPECT_EQ(LastSchedule()[4], "2024-07-01 09:30:00+02:00");
  EXPECT_EQ(Eval("result = tostring(sender:rescheduleNotification('T', 'B', os.date('*t', 1700000000), 2))"), "2");
  EXPECT_EQ(LastSchedule()[4], "2023-11-14 23:13:20+01:00");
  EXPECT_NE(ScriptError("sender:rescheduleNotification('T', 'B', {month=1, day=1})").find("the delivery time has no year"),
            std::string::npos);
}

TEST_F(NotificationSenderTest, CancelOneAndCancelAll) {
  MakeSenderWithManager();
  vm_->DoString(R"(
    sender:CancelAllPendingNotification()
    a = sender:SendNotification('a', 'B', 1700000000)
    b = sender:SendNotification('b', 'B', 1700000000)
    c = sender:SendNotification('c', 'B', 1700000000)
    sender:CancelPendingNotificationItem(b)
  )");
  EXPECT_EQ(Eval("local t = {} for _, p in ipairs(QZFake.Notifications.Pending()) do t[#t+1] = p.title end "
                 "result = table.concat(t, ',')"),
            "a,c");
  vm_->DoString("sender:CancelAllPendingNotification()");
  EXPECT_TRUE(manager_->Pending().empty());
}

TEST_F(NotificationSenderTest, DeliveredAndExpiredEventsReachScriptHandlersOnTheMainThread) {
  MakeSenderWithManager();
  vm_->DoString(R"(
    seen = {}
    function onDel(p) seen[#seen + 1] = 'delivered ' .. p.Notification.Title .. ' ' .. p.Notification.Id .. ' ' .. tostring(p.Reschedule) end
    function onExp(p) seen[#seen + 1] = 'expired ' .. p.Notification.Title end
    sender:onDelivered('+', onDel)
    sender:onExpired('+', onExp)
    a = sender:SendNotification('a', 'B', 1700000000)
    b = sender:SendNotification('b', 'B', 1700000000)
    QZFake.Notifications.Deliver(a, true)
    n_before = #seen
    QZFake.Notifications.Expire(b)
  )");
  EXPECT_EQ(Eval("result = tostring(n_before)"), "0") << "a kit-thread event waits for the main thread";
  ASSERT_TRUE(StepUntil([&] { return LuaTrue("#seen == 2"); }));
  EXPECT_EQ(Eval("result = table.concat(seen, ' | ')"), "expired b | delivered a 1 false");
  vm_->DoString(R"(
    sender:onDelivered('-', onDel)
    c = sender:SendNotification('c', 'B', 1700000000)
    QZFake.Notifications.Deliver(c)
  )");
  EXPECT_EQ(Eval("result = tostring(#seen)"), "2");
  EXPECT_NE(ScriptError("sender:onDelivered('add', onDel)").find("must be \"+\" or \"-\""), std::string::npos);
}

TEST_F(NotificationSenderTest, AManagerAddedAfterTheSenderIsFoundWhenItStarts) {
  auto go = Engine::Get().CreateObject("NotificationSender");
  go->AddComponent<NotificationSender>();
  manager_ = go->AddComponent<FakeGameNotificationsManager>();
  Frames(1);
  EXPECT_EQ(manager_->channels().size(), 3u);
  EXPECT_EQ(manager_->deliveredSubscribers(), 1u);
  EXPECT_FALSE(log_.Contains(LogType::Error, "no notification manager"));
}

TEST_F(NotificationSenderTest, DisablingUnsubscribesFromTheManager) {
  MakeSenderWithManager();
  EXPECT_EQ(manager_->deliveredSubscribers(), 1u);
  auto sender = NotificationSender::Instance();
  sender->SetEnabled(false);
  EXPECT_EQ(manager_->deliveredSubscribers(), 0u);
  EXPECT_EQ(manager_->expiredSubscribers(), 0u);
  sender->SetEnabled(true);
  EXPECT_EQ(manager_->deliveredSubscribers(), 1u);
}

TEST_F(NotificationSenderTest, InstanceFindsOrMakesTheSenderObjectAndItSurvivesScenes) {
  vm_->DoString("s1 = NotificationSender.Instance; s2 = NotificationSender.Instance");
  EXPECT_TRUE(LuaTrue("s1 == s2 and s1.gameObject.name == 'NotificationSender'"));
  auto go = Engine::Get().Find("NotificationSender");
  ASSERT_TRUE(go);
  EXPECT_TRUE(go->surviveScene());
  Engine::Get().DestroyImmediate(go);
  vm_->DoString("s3 = NotificationSender.Instance");
  EXPECT_TRUE(LuaTrue("s3 ~= nil and s3 ~= s1"));
  EXPECT_TRUE(Engine::Get().Find("NotificationSender"));
}

}  // namespace
