/*
 * Checks that handles notice the destruction of their object while keeping its identity, follow
 * its dynamic type in casts, and can be tested from another thread. The empty component classes
 * exist only to give the casts a small hierarchy with one unrelated branch.
 */
#include "engine/handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"

namespace qz::engine {
namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

class HandleTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // Bound before SetUp runs, so the fixture relies on Engine::Reset leaving the same Engine object
  // in place.
  Engine& engine = Engine::Get();
};

TEST_F(HandleTest, NullHandleIsDestroyedAndThrowsOnAccess) {
  ObjectHandle none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(IsDestroyed(none));
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_TRUE(none == nullptr);
  EXPECT_THROW(none->name(), MissingReferenceException);
}

TEST_F(HandleTest, DestroyedObjectReadsAsAbsentButKeepsItsIdentity) {
  ObjectHandle o = engine.CreateObject("A");
  ObjectHandle copy = o;
  Handle<Derived> d = o->AddComponent<Derived>();
  Handle<Component> asComponent = d;
  EXPECT_TRUE(d);
  EXPECT_EQ(asComponent, d);
  engine.DestroyImmediate(o);
  EXPECT_TRUE(IsDestroyed(copy));
  EXPECT_TRUE(IsDestroyed(d));
  EXPECT_TRUE(IsDestroyed(asComponent));
  EXPECT_EQ(copy, o) << "identity outlives the object";
  EXPECT_THROW(d->enabled(), MissingReferenceException);
}

TEST_F(HandleTest, CastsFollowTheDynamicType) {
  ObjectHandle o = engine.CreateObject("A");
  Handle<Component> c = o->AddComponent<Derived>();
  EXPECT_TRUE(c.As<Base>());
  EXPECT_TRUE(c.As<Derived>());
  // Other shares only Component with Derived, so the dynamic cast fails and As gives a null
  // handle.
  EXPECT_FALSE(c.As<Other>());
  EXPECT_TRUE(o->GetComponent<Base>());
  EXPECT_FALSE(o->GetComponent<Other>());
}

TEST_F(HandleTest, AnotherThreadSeesTheDestructionWithoutDereferencing) {
  ObjectHandle o = engine.CreateObject("A");
  ObjectHandle watched = o;
  std::atomic<bool> sawAlive{false};
  std::atomic<bool> sawGone{false};
  std::thread watcher([&] {
    // Bounds the loop, so a destruction that is never seen fails the test instead of hanging join.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (watched) {
        sawAlive = true;
      } else {
        sawGone = true;
        return;
      }
      std::this_thread::yield();
    }
  });
  while (!sawAlive && !sawGone) std::this_thread::yield();
  // Destroyed only after the watcher has reported a first look, so the change happens while it is
  // polling.
  engine.DestroyImmediate(o);
  watcher.join();
  EXPECT_TRUE(sawGone);
}

}  // namespace
}  // namespace qz::engine
