/*
 * Drives EventReceiver through its public calls and reads the outcome from return values, Count
 * and the side effects of small lambdas. No event bus or engine is involved, so delivery happens
 * inside BoardcastEvent itself.
 */
#include "foundation/event_receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/event_test_support.h"

namespace EventHandleModel {
namespace {

using testing::GameEvent;
using testing::MakeEvent;

TEST(EventReceiver, HandlersAreKeptOnceInOrder) {
  EventReceiver r;
  std::vector<std::string> calls;
  EventHandle a = [&](const std::shared_ptr<IEvent>&) { calls.push_back("a"); };
  EventHandle b = [&](const std::shared_ptr<IEvent>&) { calls.push_back("b"); };
  EXPECT_TRUE(r.AddHandler(a));
  // A copied EventHandle shares the stored function and keeps its identity pointer, which is what
  // the duplicate check compares.
  EXPECT_FALSE(r.AddHandler(a));  // the same handler (a copy of it)
  EXPECT_TRUE(r.AddHandler(b));
  EXPECT_FALSE(r.AddHandler(nullptr));
  r.BoardcastEvent(MakeEvent(GameEvent::Login));
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(r.RemoveHandler(a));
  EXPECT_FALSE(r.RemoveHandler(a));
  EXPECT_EQ(r.Count(), 1u);
}

TEST(EventReceiver, ChangesDuringABroadcastApplyToTheNextOne) {
  EventReceiver r;
  int selfCalls = 0, lateCalls = 0;
  EventHandle late = [&](const std::shared_ptr<IEvent>&) { ++lateCalls; };
  EventHandle self;
  // The lambda captures self by reference, so self is declared first and assigned afterwards; the
  // assignment keeps the identity, and RemoveHandler(self) finds the entry.
  self = EventHandle([&](const std::shared_ptr<IEvent>&) {
    ++selfCalls;
    r.RemoveHandler(self);
    r.AddHandler(late);
  });
  r.AddHandler(self);
  r.BoardcastEvent(MakeEvent(GameEvent::Login));
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(lateCalls, 0);
  r.BoardcastEvent(MakeEvent(GameEvent::Login));
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(lateCalls, 1);
}

TEST(EventReceiver, HandlersWithTheSameIdentityAreOneHandler) {
  EventReceiver r;
  int key = 0;
  EXPECT_TRUE(r.AddHandler(EventHandle([](const std::shared_ptr<IEvent>&) {}, &key)));
  // These lambdas have different types; only the shared &key makes them equal.
  EXPECT_FALSE(r.AddHandler(EventHandle([](const std::shared_ptr<IEvent>&) {}, &key)));
  EXPECT_TRUE(r.RemoveHandler(EventHandle([](const std::shared_ptr<IEvent>&) {}, &key)));
}

TEST(EventReceiver, DestroySelfMakesItUnusableAndIsHarmlessTwice) {
  EventReceiver r;
  EXPECT_EQ(r.ToSring(), "");
  EXPECT_THROW(r.EventType(), std::logic_error);
  r.SetEventType(GameEvent::Logout);
  EXPECT_TRUE(r.EventType() == EventKind(GameEvent::Logout));
  r.DestroySelf();
  r.DestroySelf();
  // The handler list is gone by now, so adding throws rather than returning false.
  EXPECT_THROW(r.AddHandler([](const std::shared_ptr<IEvent>&) {}), std::logic_error);
}

}  // namespace
}  // namespace EventHandleModel
