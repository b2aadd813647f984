/*
 * Exercises the fake manager directly from C++, without scripts. Each test starts from a reset
 * engine with one new manager, so ids begin at 1 and the tests can name them as plain numbers.
 */
#include "kits/notifications/fake_game_notifications_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace qz::kits {
namespace {

using qz::engine::Engine;

class FakeNotificationsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    manager_ = Engine::Get().CreateObject("NotificationSender")->AddComponent<FakeGameNotificationsManager>();
  }
  void TearDown() override { Engine::Reset(); }
  // Dereferences what CreateNotification gives, so it must not be used once createReturnsNull is
  // set.
  std::shared_ptr<PendingNotification> Schedule(const std::string& title) {
    auto n = manager_->CreateNotification();
    n->Title = title;
    return manager_->ScheduleNotification(n);
  }
  qz::engine::Handle<FakeGameNotificationsManager> manager_;
};

TEST_F(FakeNotificationsManagerTest, TheLastWokenLiveManagerIsCurrent) {
  EXPECT_EQ(FakeGameNotificationsManager::Current(), manager_);
  // Destroying the scene object takes its component along; Current must then give null instead of
  // the dead handle.
  Engine::Get().DestroyImmediate(manager_->gameObject());
  EXPECT_FALSE(FakeGameNotificationsManager::Current());
}

TEST_F(FakeNotificationsManagerTest, IdsCountUpAndTheKnobsChangeWhatTheManagerGives) {
  EXPECT_EQ(Schedule("a")->Notification->Id, 1);
  EXPECT_EQ(Schedule("b")->Notification->Id, 2);
  manager_->assignNoId = true;
  EXPECT_FALSE(Schedule("c")->Notification->Id);
  manager_->createReturnsNull = true;
  EXPECT_EQ(manager_->CreateNotification(), nullptr);
  manager_->throwOnInitialize = true;
  EXPECT_THROW(manager_->Initialize({}), std::runtime_error);
}

TEST_F(FakeNotificationsManagerTest, CancelTakesOutOneAndCancelAllEveryPendingNotification) {
  Schedule("a");
  Schedule("b");
  Schedule("c");
  // Id 2 is "b", so "a" and "c" remain and "c" moves up to index 1.
  manager_->CancelNotification(2);
  ASSERT_EQ(manager_->Pending().size(), 2u);
  EXPECT_EQ(manager_->Pending()[1]->Notification->Title, "c");
  manager_->CancelAllNotifications();
  EXPECT_TRUE(manager_->Pending().empty());
}

TEST_F(FakeNotificationsManagerTest, DeliverAndExpireRaiseTheirEventOnceForAPendingId) {
  std::vector<std::string> events;
  std::thread::id ranOn;
  // The handler writes `events` and `ranOn` from the kit thread without a lock. That works because
  // Deliver joins the thread before it returns, and the test reads them only afterwards.
  auto d = manager_->SubscribeDelivered([&](std::shared_ptr<PendingNotification> p) {
    events.push_back("delivered " + p->Notification->Title);
    ranOn = std::this_thread::get_id();
  });
  manager_->SubscribeExpired([&](std::shared_ptr<PendingNotification> p) { events.push_back("expired " + p->Notification->Title); });
  Schedule("a");
  Schedule("b");
  EXPECT_TRUE(manager_->Deliver(1, true));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(manager_->Deliver(1, false)) << "no longer pending";
  EXPECT_TRUE(manager_->Expire(2, false));
  manager_->UnsubscribeDelivered(d);
  Schedule("c");
  // Still true with no subscriber left: the result says the id was pending, not that someone heard
  // it. "delivered c" is therefore missing from the events below.
  EXPECT_TRUE(manager_->Deliver(3, false));
  EXPECT_EQ(events, (std::vector<std::string>{"delivered a", "expired b"}));
}

TEST(FormatLocalDateTimeTest, OffsetsOfBothSigns) {
  EXPECT_EQ(FormatLocalDateTime({2023, 11, 14, 23, 13, 20, 3600}), "2023-11-14 23:13:20+01:00");
  // A negative offset with a half hour: -12600 seconds must come out as -03:30, with the sign once
  // and the minutes positive.
  EXPECT_EQ(FormatLocalDateTime({2023, 3, 5, 7, 0, 9, -(3 * 3600 + 1800)}), "2023-03-05 07:00:09-03:30");
}

}  // namespace
}  // namespace qz::kits
