/*
 * Checks the queue on one thread for order, empty reads, destruction and the locked hooks, then
 * with four producers against one consumer for lost or reordered items. Each test builds its own
 * queue, so no state passes between them.
 */
#include "foundation/qz_safe_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Tools {
namespace {

TEST(QZSafeQueue, FirstInFirstOut) {
  QZSafeQueue<std::string> q;
  q.Enqueue("a");
  q.Enqueue("b");
  EXPECT_EQ(q.Count(), 2);
  EXPECT_EQ(q.Peek(), "a");
  EXPECT_EQ(q.Dequeue(), "a");
  EXPECT_EQ(q.Dequeue(), "b");
  EXPECT_EQ(q.Count(), 0);
}

TEST(QZSafeQueue, EmptyQueueRefusesToGiveAnItem) {
  QZSafeQueue<int> q;
  EXPECT_THROW(q.Dequeue(), std::runtime_error);
  EXPECT_THROW(q.Peek(), std::runtime_error);
  q.Enqueue(1);
  q.Clear();
  EXPECT_THROW(q.Dequeue(), std::runtime_error);
  q.Enqueue(2);  // still usable after the failures
  EXPECT_EQ(q.Dequeue(), 2);
}

TEST(QZSafeQueue, DestroySelfTwiceIsHarmlessAndLaterUseIsAnError) {
  QZSafeQueue<int> q;
  q.Enqueue(1);
  q.DestroySelf();
  q.DestroySelf();
  EXPECT_THROW(q.Count(), std::logic_error);
  EXPECT_THROW(q.Enqueue(2), std::logic_error);
}

TEST(QZSafeQueue, ManyProducersOneConsumerLoseNothing) {
  QZSafeQueue<int> q;
  constexpr int kPerThread = 2000;
  // Declared after q, so these threads are joined before the queue they write to is destroyed.
  std::vector<std::jthread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&q, t] {
      for (int i = 0; i < kPerThread; ++i) q.Enqueue(t * kPerThread + i);
    });
  }
  // Starts at -1 because producer 0 sends 0 first and the comparison below is strict.
  std::vector<int> lastOf(4, -1);
  int taken = 0;
  while (taken < 4 * kPerThread) {
    // This thread is the only taker, so a nonzero count cannot fall before the Dequeue below.
    if (q.Count() == 0) {
      std::this_thread::yield();
      continue;
    }
    const int v = q.Dequeue();
    // Undoes t * kPerThread + i: 4001 gives producer 2, whose item was number 1.
    const int t = v / kPerThread;
    EXPECT_GT(v, lastOf[static_cast<size_t>(t)]);  // each producer's items stay in order
    lastOf[static_cast<size_t>(t)] = v;
    ++taken;
  }
  EXPECT_EQ(q.Count(), 0);
}

TEST(QZSafeQueue, HooksRunOnlyWithTheItemUnderTheLock) {
  QZSafeQueue<int> q;
  int kept = 0;  // a count beside the queue, as the packet cache keeps one
  q.Enqueue(1, [&] { ++kept; });
  q.Enqueue(2, [&] { ++kept; });
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(q.TryDequeue([&] { --kept; }), 1);
  EXPECT_EQ(q.TryDequeue([&] { --kept; }), 2);
  EXPECT_EQ(q.TryDequeue([&] { --kept; }), std::nullopt);  // empty: no call
  EXPECT_EQ(kept, 0);
  q.DestroySelf();
  // The destroyed queue throws before reaching either hook, so kept stays 0.
  EXPECT_THROW(q.Enqueue(3, [&] { ++kept; }), std::logic_error);
  EXPECT_THROW(q.TryDequeue([&] { --kept; }), std::logic_error);
  EXPECT_EQ(kept, 0);
}

}  // namespace
}  // namespace Tools
