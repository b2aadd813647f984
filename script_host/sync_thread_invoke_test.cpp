#include "script_host/sync_thread_invoke.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    queue_ = Engine::Get().CreateObject("q")->AddComponent<SyncThreadInvoke>();
  }
  void TearDown() override { Engine::Reset(); }
  void Frame() { Engine::Get().Step(0.016f); }
  qz::engine::Handle<SyncThreadInvoke> queue_;
};

TEST_F(QueueTest, OneActionPerFrameInPushOrder) {
  std::vector<int> ran;
  for (int i = 1; i <= 3; ++i) queue_->PushInvoke([&ran, i] { ran.push_back(i); });
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  Frame();
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  Frame();
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(QueueTest, NullActionUsesUpItsFrame) {
  int ran = 0;
  queue_->PushInvoke(nullptr);
  queue_->PushInvoke([&] { ++ran; });
  Frame();
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 1);
}

TEST_F(QueueTest, ThrowingActionIsLoggedOnceAndTheNextRunsNextFrame) {
  int ran = 0;
  queue_->PushInvoke([] { throw std::runtime_error("queued failure"); });
  queue_->PushInvoke([&] { ++ran; });
  LogCapture cap;
  Frame();
  EXPECT_EQ(cap.Count(LogType::Exception), 1u);
  EXPECT_TRUE(cap.Contains(LogType::Exception, "queued failure"));
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(cap.Count(LogType::Exception), 1u);
}

TEST_F(QueueTest, ActionPushedByAnActionRunsInALaterFrame) {
  std::vector<int> frames;
  auto q = queue_;
  queue_->PushInvoke([&frames, q] {
    frames.push_back(qz::engine::Time::frameCount());
    q->PushInvoke([&frames] { frames.push_back(qz::engine::Time::frameCount()); });
  });
  Frame();
  Frame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(QueueTest, ProducersOnManyThreadsLoseNothingAndKeepTheirOwnOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> producers;
  auto queue = queue_->Queue();
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([queue, t, &seen] {
      for (int i = 0; i < kEach; ++i) queue->Push([&seen, t, i] { seen[t].push_back(i); });
    });
  }
  int total = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (total < kThreads * kEach && std::chrono::steady_clock::now() < deadline) {
    Frame();
    total = 0;
    for (const auto& s : seen) total += static_cast<int>(s.size());
  }
  for (auto& p : producers) p.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

}  // namespace
}  // namespace LuaUsage
