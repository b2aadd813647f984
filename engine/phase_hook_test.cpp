/*
 * Steps the engine frame by frame and compares a shared log of strings with the sequence the frame
 * should give. Hooks, component callbacks, an invocation and a coroutine append to that one log,
 * so a single vector comparison checks both which of them ran and in what order. Each test keeps
 * its PhaseHook tokens in locals, because a dropped token removes its hook.
 */
#include "engine/phase_hook.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

using Events = std::vector<std::string>;
// Global so that component overrides and lambdas without captures can write to it too.
Events gEvents;

class Recorder : public Component {
 public:
  void Start() override { gEvents.push_back("Start"); }
  void Update() override { gEvents.push_back("Update"); }
  void LateUpdate() override { gEvents.push_back("LateUpdate"); }
  void OnDestroy() override { gEvents.push_back("OnDestroy"); }
};

class PhaseHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Cleared after the reset, so anything the reset itself logs is dropped as well.
    gEvents.clear();
  }
  void TearDown() override { Engine::Reset(); }
  // Adds a hook that logs `what`, which the closure owns. Keep the returned token: discarding it
  // would remove the hook at once.
  PhaseHook Note(FramePhase phase, std::string what, int order = 0) {
    return engine.AddPhaseHook(phase, [what = std::move(what)] { gEvents.push_back(what); }, order);
  }
  // Bound before SetUp runs, so the tests count on Engine::Reset keeping the same Engine object.
  Engine& engine = Engine::Get();
  LogCapture capture;
};

TEST_F(PhaseHookTest, EveryPhaseRunsInItsPlaceInTheFrame) {
  ObjectHandle o = engine.CreateObject("A");
  auto r = o->AddComponent<Recorder>();
  r->DefineMethod("Tick", [] { gEvents.push_back("invoke"); });
  // With no delay the invocation is due in the very first frame, between Update and the
  // AfterUpdate hooks.
  r->Invoke("Tick", 0.0f);
  // The closure keeps `step` between runs: the first run asks to wait for the end of the frame,
  // the second logs and destroys the object.
  r->StartCoroutine([step = 0]() mutable -> Yield {
    if (step++ == 0) return Yield::EndOfFrame();
    gEvents.push_back("end-of-frame wait");
    // Destroy is deferred, so OnDestroy is logged after the EndOfFrame hook although it is asked
    // for before that hook runs.
    Engine::Get().Destroy(Engine::Get().Find("A"));
    return Yield::Done();
  });
  // Added in an order unlike the frame's, so only the engine's order can explain the result.
  PhaseHook hooks[] = {
      Note(FramePhase::EndOfFrame, "EndOfFrame"), Note(FramePhase::Gui, "Gui"),
      Note(FramePhase::Canvas, "Canvas"),         Note(FramePhase::AfterUpdate, "AfterUpdate"),
      Note(FramePhase::Input, "Input"),
  };
  engine.Step(0.02f);
  EXPECT_EQ(gEvents, (Events{"Input", "Start", "Update", "invoke", "AfterUpdate", "LateUpdate", "Canvas", "Gui",
                             "end-of-frame wait", "EndOfFrame", "OnDestroy"}));
}

// Orders 0, 5, -1, 0 come out as -1, 0, 0, 5, and the two zeros keep the order they were added.
// The labels carry the expected rank, not the variable names.
TEST_F(PhaseHookTest, WithinAPhaseLowerOrderFirstThenTheOrderAdded) {
  PhaseHook a = Note(FramePhase::Canvas, "b(0)");
  PhaseHook b = Note(FramePhase::Canvas, "c(5)", 5);
  PhaseHook c = Note(FramePhase::Canvas, "a(-1)", -1);
  PhaseHook d = Note(FramePhase::Canvas, "b'(0)");
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"a(-1)", "b(0)", "b'(0)", "c(5)"}));
}

TEST_F(PhaseHookTest, InputHooksOfNegativeOrderFeedTheQueueTheOthersReadIt) {
  bool downSeen = false;
  // Added before the feeder, so only the feeder's order of -1 can put it ahead.
  PhaseHook reader = engine.AddPhaseHook(FramePhase::Input, [&] { downSeen = engine.input().GetMouseButtonDown(0); });
  PhaseHook feeder = engine.AddPhaseHook(FramePhase::Input, [&] {
    if (Time::frameCount() == 2) engine.input().Press(10, 20);
  }, -1);
  engine.Step(0.01f);
  EXPECT_FALSE(downSeen);
  engine.Step(0.01f);
  EXPECT_TRUE(downSeen);  // fed and applied in the same frame
}

TEST_F(PhaseHookTest, AddedDuringItsPhaseRunsFromTheNextFrame) {
  // Declared before `first`, whose closure refers to it, so it outlives that hook.
  PhaseHook late;
  PhaseHook first = engine.AddPhaseHook(FramePhase::Gui, [&] {
    gEvents.push_back("first");
    // The guard adds the hook once: the first frame logs "first" alone, the second "first" and
    // then "late".
    if (!late) late = Note(FramePhase::Gui, "late");
  });
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"first"}));
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"first", "first", "late"}));
}

TEST_F(PhaseHookTest, DroppedTokenRemovesTheHookEvenInsideItsPhase) {
  // Declared empty so the first hook can capture it; it receives its token below, before any frame
  // runs.
  PhaseHook second;
  PhaseHook first = engine.AddPhaseHook(FramePhase::AfterUpdate, [&] {
    gEvents.push_back("first");
    second.Remove();
  });
  second = Note(FramePhase::AfterUpdate, "second");
  PhaseHook self;
  self = engine.AddPhaseHook(FramePhase::AfterUpdate, [&] {
    gEvents.push_back("self");
    self.Remove();  // a hook removing itself finishes its run safely
    gEvents.push_back("self after remove");
  });
  engine.Step(0.01f);
  engine.Step(0.01f);
  // Frame one logs "first", "self" and "self after remove"; frame two has only the first hook
  // left, whose repeated Remove on an empty token does nothing.
  EXPECT_EQ(gEvents, (Events{"first", "self", "self after remove", "first"}));
  {
    PhaseHook scoped = Note(FramePhase::AfterUpdate, "scoped");
    // The move hands the hook over, and the end of the block then removes it, so the last step
    // logs "first" alone.
    PhaseHook moved = std::move(scoped);
    EXPECT_FALSE(scoped);
    EXPECT_TRUE(moved);
  }
  gEvents.clear();
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"first"}));
}

// The exception must stop neither the next hook of the same phase nor the following phase, and
// must be logged exactly once.
TEST_F(PhaseHookTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  PhaseHook bad = engine.AddPhaseHook(FramePhase::Canvas, [] { throw std::runtime_error("layout broke"); });
  PhaseHook next = Note(FramePhase::Canvas, "next");
  PhaseHook gui = Note(FramePhase::Gui, "gui");
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"next", "gui"}));
  EXPECT_EQ(capture.Count(), 1u);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "layout broke"));
}

TEST_F(PhaseHookTest, HooksOutliveResetAndEmptyFunctionsAreRefused) {
  PhaseHook hook = Note(FramePhase::EndOfFrame, "kept");
  Engine::Reset();
  engine.Step(0.01f);
  EXPECT_EQ(gEvents, (Events{"kept"}));
  EXPECT_THROW((void)engine.AddPhaseHook(FramePhase::Gui, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
