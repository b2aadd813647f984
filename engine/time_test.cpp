#include "engine/time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace qz::engine {
namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(TimeTest, StepsAdvanceScaledAndUnscaledTime) {
  struct Case {
    float scale;
    std::vector<float> frames;
    float time;
    float delta;
    float unscaled;
  };
  const Case cases[] = {
      {1.0f, {0.25f, 0.5f}, 0.75f, 0.5f, 0.75f},
      {0.5f, {0.25f, 0.5f}, 0.375f, 0.25f, 0.75f},
      {0.0f, {1.0f}, 0.0f, 0.0f, 1.0f},
      {2.0f, {0.125f}, 0.25f, 0.25f, 0.125f},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    Time::SetTimeScale(c.scale);
    for (float dt : c.frames) Engine::Get().Step(dt);
    EXPECT_FLOAT_EQ(Time::time(), c.time) << c.scale;
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.delta) << c.scale;
    EXPECT_FLOAT_EQ(Time::unscaledTime(), c.unscaled) << c.scale;
    EXPECT_EQ(Time::frameCount(), static_cast<int>(c.frames.size())) << c.scale;
  }
}

TEST_F(TimeTest, InvalidScalesAreRefused) {
  for (float bad : {-0.1f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(Time::SetTimeScale(bad), std::invalid_argument) << bad;
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeTest, NegativeOrNonFiniteFrameTimeCountsAsZero) {
  Engine::Get().Step(-1.0f);
  Engine::Get().Step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(TimeTest, ReadableFromAnotherThreadWhileFramesRun) {
  std::atomic<bool> done{false};
  std::atomic<int> lastSeen{0};
  std::thread reader([&] {
    while (!done) {
      lastSeen = Time::frameCount();
      (void)Time::time();
      (void)Time::realtimeSinceStartup();
    }
  });
  for (int i = 0; i < 100; ++i) Engine::Get().Step(0.01f);
  done = true;
  reader.join();
  EXPECT_LE(lastSeen.load(), 100);
  EXPECT_GE(Time::realtimeSinceStartup(), 0.0);
}

}  // namespace
}  // namespace qz::engine
