/*
 * Drives the clock through Engine::Step and Engine::RunRealTime and compares what Time reports.
 * The clock is process-wide, so the fixture resets the engine around each test and the table tests
 * reset it again for each case. Frame lengths in the tables are binary fractions, so their sums
 * carry no rounding error.
 */
#include "engine/time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
  // Second row: frames of 0.25 and 0.5 at scale 0.5 give time 0.125 + 0.25 = 0.375, a last delta
  // of 0.25 and unscaled time 0.75.
  const Case cases[] = {
      {1.0f, {0.25f, 0.5f}, 0.75f, 0.5f, 0.75f},
      {0.5f, {0.25f, 0.5f}, 0.375f, 0.25f, 0.75f},
      {0.0f, {1.0f}, 0.0f, 0.0f, 1.0f},
      {2.0f, {0.125f}, 0.25f, 0.25f, 0.125f},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    // Has to follow the reset, which puts the scale back to 1.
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
  // The setter throws before it stores, so the scale from the reset is still in place.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeTest, NegativeOrNonFiniteFrameTimeCountsAsZero) {
  Engine::Get().Step(-1.0f);
  Engine::Get().Step(std::numeric_limits<float>::quiet_NaN());
  // An exact comparison also catches NaN leaking into the sum, since NaN equals nothing.
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(TimeTest, RealTimeAdvancesWithTheFramesUnderTheManualClock) {
  struct Case {
    float scale;
    std::vector<float> frames;
    double real;
  };
  const Case cases[] = {
      {1.0f, {0.25f, 0.5f}, 0.75},
      {0.0f, {0.25f, 0.5f}, 0.75},  // the time scale does not touch real time
      {3.0f, {0.125f}, 0.125},
      {1.0f, {}, 0.0},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    Time::SetTimeScale(c.scale);
    for (float dt : c.frames) Engine::Get().Step(dt);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), c.real) << c.scale;
    // With no frames the delta is still the 0 left by the reset.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frames.empty() ? 0.0f : c.frames.back()) << c.scale;
  }
  // Between frames it stands still, however long the test takes.
  const double before = Time::realtimeSinceStartup();
  // Two milliseconds of wall time have to pass, enough for a reading taken from the steady clock
  // to differ from `before`.
  const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  while (std::chrono::steady_clock::now() < spinUntil) {
  }
  EXPECT_EQ(Time::realtimeSinceStartup(), before);
}

TEST_F(TimeTest, RealTimeDriverFollowsTheSteadyClockAndContinuesFromIt) {
  // Puts real time at 5 s first, so a run that restarted from 0 would fail the lower bound below.
  Engine::Get().Step(5.0f);
  RunOptions run;
  run.fps = 1000.0;
  run.maxFrames = 3;
  run.handleSigint = false;
  const auto start = std::chrono::steady_clock::now();
  double seenInside = 0.0;
  struct Probe : Component {
    double* seen = nullptr;
    void Update() override { *seen = Time::realtimeSinceStartup(); }
  };
  auto probe = Engine::Get().CreateObject("probe")->AddComponent<Probe>();
  probe->seen = &seenInside;
  Engine::Get().RunRealTime(run);
  // Measured from before the run until after it returns, so it bounds from above whatever the
  // steady clock can have added.
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Real seconds, not the frames' dt (the first frame alone would claim 1 ms each).
  EXPECT_GE(seenInside, 5.0);
  EXPECT_LE(seenInside, 5.0 + elapsed);
  const double after = Time::realtimeSinceStartup();
  EXPECT_GE(after, seenInside);
  EXPECT_LE(after, 5.0 + elapsed);
  Engine::Get().Step(0.5f);  // back on the frame-driven clock, from where it was
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), after + 0.5);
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
  // The reader loops until it sees this, so join would never return without it.
  done = true;
  reader.join();
  // Only an upper bound holds: the reader may not get a turn before the frames are over, and then
  // lastSeen is still 0.
  EXPECT_LE(lastSeen.load(), 100);
  EXPECT_GE(Time::realtimeSinceStartup(), 0.0);
}

}  // namespace
}  // namespace qz::engine
