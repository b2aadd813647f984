/*
 * Drives tasks by stepping the engine by hand and watches two results: when the finishing callback
 * runs and when the "SimpleTask" object disappears. Time passes only through Step, so the delays
 * checked are exact sums of the step lengths.
 */
#include "foundation/qz_simple_task.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace Tools {
namespace {

using qz::engine::Engine;
using qz::engine::Yield;

class QZSimpleTaskTest : public ::testing::Test {
 protected:
  // The engine is shared by the whole process, so it is reset on both sides of a test to keep
  // leftover objects from reaching the next one.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// Starts a task from its first update, as a script would.
class Starter : public qz::engine::Component {
 public:
  explicit Starter(int& finished) : finished_(finished) {}
  void Update() override {
    // Update runs again on later frames; without this flag each would start another task and
    // finished would pass 1.
    if (started_) return;
    started_ = true;
    QZSimpleTask::StartTask(qz::engine::MakeRoutine([] { return Yield::Done(); }), [this] { ++finished_; });
  }

 private:
  int& finished_;
  bool started_ = false;
};

TEST_F(QZSimpleTaskTest, ATaskThatEndsAtOnceCallsBackInTheSameFrameAndGoesThreeSecondsLater) {
  int finished = 0;
  Engine::Get().CreateObject("starter")->AddComponent<Starter>(finished);
  Engine::Get().Step(0.5f);
  EXPECT_EQ(finished, 1);
  auto object = Engine::Get().Find("SimpleTask");
  ASSERT_TRUE(object);
  EXPECT_FALSE(object->surviveScene());
  for (int i = 0; i < 5; ++i) Engine::Get().Step(0.5f);  // 2.5 s later
  EXPECT_TRUE(object);
  // The sixth half-second step brings the time since the callback to 3.0 s, which is kRemoveDelay,
  // and the handle turns false.
  Engine::Get().Step(0.5f);
  EXPECT_FALSE(object);
  EXPECT_EQ(finished, 1);
}

TEST_F(QZSimpleTaskTest, TheCallbackWaitsForTheTaskToEnd) {
  int steps = 0;
  int finishedAtStep = -1;
  // The first step runs inside StartTask, so steps is already 1 at the first check; the task
  // yields at 1 and 2 and ends at 3.
  QZSimpleTask::StartTask(qz::engine::MakeRoutine([&] { return ++steps < 3 ? Yield::NextFrame() : Yield::Done(); }),
                          [&] { finishedAtStep = steps; });
  EXPECT_EQ(finishedAtStep, -1);
  for (int i = 0; i < 4; ++i) Engine::Get().Step(0.1f);
  EXPECT_EQ(finishedAtStep, 3);
}

TEST_F(QZSimpleTaskTest, ASceneChangeFirstMeansNoCallback) {
  int finished = 0;
  QZSimpleTask::StartTask(qz::engine::MakeRoutine([] { return Yield::NextFrame(); }), [&] { ++finished; });
  // The waiting coroutine belongs to the destroyed component, so the later steps have nothing to
  // resume.
  Engine::Get().UnloadSceneObjects();
  for (int i = 0; i < 3; ++i) Engine::Get().Step(0.1f);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(Engine::Get().Find("SimpleTask"));
}

TEST_F(QZSimpleTaskTest, NoCallbackIsFine) {
  QZSimpleTask::StartTask(qz::engine::MakeRoutine([] { return Yield::Done(); }), nullptr);
  // Eight steps make 4 s, past the removal delay.
  for (int i = 0; i < 8; ++i) Engine::Get().Step(0.5f);
  EXPECT_FALSE(Engine::Get().Find("SimpleTask"));
}

}  // namespace
}  // namespace Tools
