/*
 * Checks the packet cache from one thread and from two: the order of taking, the hold that a
 * running add places on every cache, the state after destruction, and a reader racing a writer.
 * Packets are told apart by main id alone. The hold is shared by all caches, so two of the tests
 * also check that it has been released.
 */
#include "net/qz_message_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "net/protocol_package.h"

namespace Sockets {
namespace {

using Common::IProtocolPtr;

IProtocolPtr Packet(uint32_t mainId) {
  auto p = std::make_shared<Common::ProtocolPackage>();
  p->CreatPackage(mainId, 0, 0, 0);
  return p;
}

TEST(QZMessageCacheTest, FirstInFirstOut) {
  QZMessageCache cache;
  EXPECT_FALSE(cache.Havedata());
  EXPECT_EQ(cache.GetPackage(), nullptr);
  for (uint32_t id : {1u, 2u, 3u}) cache.OnPushPackage(Packet(id));
  EXPECT_TRUE(cache.Havedata());
  // Peeking twice gives the same pointer, so a peek does not take the packet out.
  EXPECT_EQ(cache.PeekPackage(), cache.PeekPackage());
  EXPECT_EQ(cache.PeekPackage()->MainID(), 1u);
  for (uint32_t id : {1u, 2u, 3u}) {
    ASSERT_TRUE(cache.Havedata());
    EXPECT_EQ(cache.GetPackage()->MainID(), id);
  }
  EXPECT_FALSE(cache.Havedata());
  EXPECT_EQ(cache.PeekPackage(), nullptr);
}

TEST(QZMessageCacheTest, AnAddAnywhereHoldsEveryCacheBack) {
  QZMessageCache cache, other;
  cache.OnPushPackage(Packet(1));
  cache.OnPushPackage(Packet(2));
  {
    // The guard belongs to neither cache, yet both packets stay counted and cannot be read until
    // this scope ends.
    QZMessageCache::AddInProgress addingElsewhere;
    EXPECT_TRUE(QZMessageCache::IsEnqueue());
    EXPECT_FALSE(cache.Havedata());
    EXPECT_EQ(cache.GetPackage(), nullptr);
    EXPECT_EQ(cache.PeekPackage(), nullptr);
    EXPECT_EQ(cache.Count(), 2);
    other.OnPushPackage(Packet(9));  // an add of its own while another runs
  }
  EXPECT_FALSE(QZMessageCache::IsEnqueue());
  EXPECT_EQ(cache.GetPackage()->MainID(), 1u);
  EXPECT_EQ(cache.GetPackage()->MainID(), 2u);
  EXPECT_EQ(other.GetPackage()->MainID(), 9u);
}

TEST(QZMessageCacheTest, DestroyedCacheGivesNothingAndDropsAdds) {
  QZMessageCache cache;
  cache.OnPushPackage(Packet(1));
  cache.DestroySelf();
  cache.DestroySelf();
  EXPECT_FALSE(cache.Havedata());
  EXPECT_EQ(cache.GetPackage(), nullptr);
  cache.OnPushPackage(Packet(2));
  EXPECT_FALSE(cache.Havedata());
  EXPECT_FALSE(QZMessageCache::IsEnqueue());
}

// A receive thread adds while a reader on another thread takes: every packet comes out once, in
// order, and the count never runs ahead of the queue.
TEST(QZMessageCacheTest, ReaderOnAnotherThreadTakesEachPacketOnce) {
  constexpr uint32_t kPackets = 20000;
  QZMessageCache cache;
  std::vector<uint32_t> got;
  std::jthread reader([&] {
    // If a packet is lost, the deadline ends the loop and the size check fails instead of the test
    // hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < kPackets && std::chrono::steady_clock::now() < deadline) {
      if (auto p = cache.GetPackage()) {
        got.push_back(p->MainID());
      } else {
        std::this_thread::yield();
      }
    }
  });
  for (uint32_t i = 0; i < kPackets; ++i) cache.OnPushPackage(Packet(i));
  // The reader fills `got` without a lock, so it may be read here only after the join.
  reader.join();
  ASSERT_EQ(got.size(), kPackets);
  for (uint32_t i = 0; i < kPackets; ++i) ASSERT_EQ(got[i], i);
}

}  // namespace
}  // namespace Sockets
