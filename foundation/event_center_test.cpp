#include "foundation/event_center.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/event_test_support.h"

namespace EventHandleModel {
namespace {

using qz::engine::Engine;
using testing::GameEvent;
using testing::MakeEvent;
using testing::OtherEvent;

class EventCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    bus_ = Engine::Get().CreateObject("bus")->AddComponent<EventCenter>();
  }
  void TearDown() override { Engine::Reset(); }

  EventHandle Recorder(std::string tag) {
    return [this, tag](const std::shared_ptr<IEvent>& e) { heard_.push_back(tag + ":" + e->ToSring()); };
  }

  qz::engine::Handle<EventCenter> bus_;
  std::vector<std::string> heard_;
};

TEST_F(EventCenterTest, TheLastBusToWakeIsTheInstance) {
  EXPECT_TRUE(EventCenter::Instance() == bus_);
  auto second = Engine::Get().CreateObject("bus2")->AddComponent<EventCenter>();
  EXPECT_TRUE(EventCenter::Instance() == second);
  EventCenter::DestroyInstance();
  EXPECT_FALSE(EventCenter::Alive());
  EXPECT_TRUE(second);  // the component itself stays
}

TEST_F(EventCenterTest, OneQueuedEventPerFrameInOrder) {
  bus_->AddEventListener(GameEvent::Login, Recorder("h"), false);
  for (const char* t : {"1", "2", "3"}) bus_->TriggerEvent(MakeEvent(GameEvent::Login, t));
  std::vector<std::vector<std::string>> perFrame;
  for (int i = 0; i < 4; ++i) {
    Engine::Get().Step(0.01f);
    perFrame.push_back(heard_);
  }
  EXPECT_EQ(perFrame[0], (std::vector<std::string>{"h:1"}));
  EXPECT_EQ(perFrame[2], (std::vector<std::string>{"h:1", "h:2", "h:3"}));
  EXPECT_EQ(perFrame[3].size(), 3u);
}

TEST_F(EventCenterTest, PermanentHandlersHearFirstAndEachEventIsDestroyedOnce) {
  bus_->AddEventListener(GameEvent::Login, Recorder("ordinary"), false);
  bus_->AddEventListenerPermanently(GameEvent::Login, Recorder("permanent"));
  bus_->AddEventListener(OtherEvent::Login, Recorder("other"), false);  // same number, other enumeration
  auto evt = MakeEvent(GameEvent::Login, "x");
  bus_->BoardCastEvent(evt);
  EXPECT_EQ(heard_, (std::vector<std::string>{"permanent:x", "ordinary:x"}));
  EXPECT_EQ(evt->destroyed, 1);
  bus_->BoardCastEvent(nullptr);  // nothing
  EXPECT_THROW(bus_->TriggerEvent(nullptr), std::invalid_argument);
}

TEST_F(EventCenterTest, RegistrationResults) {
  auto h = Recorder("h");
  EXPECT_TRUE(bus_->AddEventListener(GameEvent::Login, h, false));
  EXPECT_FALSE(bus_->AddEventListener(GameEvent::Login, h, false));
  EXPECT_TRUE(bus_->AddEventListener(GameEvent::Login, h, true));  // the other map
  EXPECT_FALSE(bus_->RemoveEventListener(GameEvent::Logout, h));   // no receiver
  EXPECT_TRUE(bus_->RemoveEventListener(GameEvent::Login, h));
  EXPECT_FALSE(bus_->RemoveEventListener(GameEvent::Login, h));
  EXPECT_TRUE(bus_->RemoveEventListenerPermanently(GameEvent::Login, h));
  bus_->BoardCastEvent(MakeEvent(GameEvent::Login));
  EXPECT_TRUE(heard_.empty());
}

TEST_F(EventCenterTest, ClearKeepsPermanentHandlers) {
  bus_->AddEventListener(GameEvent::Login, Recorder("ordinary"), false);
  bus_->AddEventListenerPermanently(GameEvent::Login, Recorder("permanent"));
  auto queued = MakeEvent(GameEvent::Login, "old");
  bus_->TriggerEvent(queued);
  bus_->Clear();
  EXPECT_EQ(bus_->QueuedCount(), 0);
  EXPECT_EQ(queued->destroyed, 0);  // let go, not destroyed
  bus_->TriggerEvent(MakeEvent(GameEvent::Login, "new"));
  Engine::Get().Step(0.01f);
  EXPECT_EQ(heard_, std::vector<std::string>{"permanent:new"});
  bus_->ClearAll();
  bus_->BoardCastEvent(MakeEvent(GameEvent::Login, "gone"));
  EXPECT_EQ(heard_.size(), 1u);
}

TEST_F(EventCenterTest, ProcessAndFilterDeliversOnlyPermanentTypes) {
  bus_->AddEventListenerPermanently(GameEvent::Login, Recorder("permanent"));
  bus_->AddEventListener(GameEvent::Logout, Recorder("ordinary"), false);
  auto kept = MakeEvent(GameEvent::Login, "a");
  auto dropped = MakeEvent(GameEvent::Logout, "b");
  bus_->TriggerEvent(kept);
  bus_->TriggerEvent(dropped);
  bus_->ProcessAndFilter();
  EXPECT_EQ(heard_, std::vector<std::string>{"permanent:a"});
  EXPECT_EQ(kept->destroyed, 1);
  EXPECT_EQ(dropped->destroyed, 1);
  EXPECT_EQ(bus_->QueuedCount(), 0);
}

TEST_F(EventCenterTest, AThrowingHandlerStopsThatDeliveryOnly) {
  qz::engine::LogCapture log;
  bus_->AddEventListener(GameEvent::Login, [](const std::shared_ptr<IEvent>&) { throw std::runtime_error("bad"); },
                         false);
  bus_->AddEventListener(GameEvent::Login, Recorder("after"), false);
  bus_->AddEventListener(GameEvent::Logout, Recorder("next"), false);
  auto failing = MakeEvent(GameEvent::Login, "1");
  bus_->TriggerEvent(failing);
  bus_->TriggerEvent(MakeEvent(GameEvent::Logout, "2"));
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(failing->destroyed, 0);
  EXPECT_TRUE(log.Contains(qz::engine::LogType::Exception, "bad"));
  Engine::Get().Step(0.01f);
  EXPECT_EQ(heard_, std::vector<std::string>{"next:2"});
}

TEST_F(EventCenterTest, EventsFromOtherThreadsAreDeliveredOnTheMainThread) {
  std::vector<bool> onMain;
  bus_->AddEventListener(GameEvent::Login, [&](const std::shared_ptr<IEvent>&) { onMain.push_back(Engine::IsMainThread()); },
                         false);
  {
    std::vector<std::jthread> senders;
    for (int t = 0; t < 3; ++t) {
      senders.emplace_back([bus = bus_.Get()] {
        for (int i = 0; i < 5; ++i) bus->TriggerEvent(MakeEvent(GameEvent::Login));
      });
    }
  }
  for (int i = 0; i < 15; ++i) Engine::Get().Step(0.01f);
  EXPECT_EQ(onMain, std::vector<bool>(15, true));
}

TEST_F(EventCenterTest, DestroyingTheBusClearsEverything) {
  bus_->AddEventListenerPermanently(GameEvent::Login, Recorder("permanent"));
  Engine::Get().DestroyImmediate(bus_->gameObject());
  EXPECT_FALSE(EventCenter::Alive());
  EXPECT_FALSE(EventCenter::Instance());
}

}  // namespace
}  // namespace EventHandleModel
