/*
 * Drives a component's named methods, timed invocations and messages through frames stepped by
 * hand, so no real clock is involved. Methods defined through the fixture append "name@time" to a
 * shared list, from which a test reads both how often and in what order they ran. The engine is a
 * process-wide singleton, so the fixture resets it before and after each test.
 */
#include "engine/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

class Named : public Component {};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    comp = engine.CreateObject("Host")->AddComponent<Named>();
  }
  void TearDown() override { Engine::Reset(); }
  // Defines a method that records "<name>@<time>".
  void Define(const std::string& name) {
    comp->DefineMethod(name, [this, name] { runs.push_back(name + "@" + std::to_string(Time::time()).substr(0, 5)); });
  }
  std::size_t Count(const std::string& name) const {
    std::size_t n = 0;
    // Searching only at position 0 makes this a prefix test, and the "@" keeps "A" from counting
    // runs of "AB".
    for (const auto& r : runs) n += r.rfind(name + "@", 0) == 0 ? 1 : 0;
    return n;
  }
  Engine& engine = Engine::Get();
  Handle<Named> comp;
  std::vector<std::string> runs;
  LogCapture capture;
};

TEST_F(ComponentTest, RepeatingInvocationCatchesUpOncePerElapsedPeriod) {
  struct Case {
    const char* label;
    float delay;
    float rate;
    std::vector<float> frames;
    std::size_t runs;
  };
  // A power of two is exact in floating point, so repeated additions of it do not drift across a
  // due time.
  const float tick = 1.0f / 1024.0f;
  // In the long-frame case the due times 0, 0.125, 0.25 and 0.375 all fall within one step, giving
  // 4 runs. In the skipped-periods case the first frame stops at 64 runs and the next due time
  // moves past 1.0, so 8 more ticks add exactly 8 runs.
  const std::vector<Case> cases = {
      {"one-shot after its delay", 0.5f, 0.0f, {0.25f, 0.25f, 0.25f}, 1},
      {"one-shot not yet due", 0.5f, 0.0f, {0.25f}, 0},
      {"every period of a long frame", 0.0f, 0.125f, {0.375f}, 4},
      {"one per frame when frames match the rate", 0.0f, 0.25f, {0.25f, 0.25f, 0.25f}, 4},
      {"capped at 64 per frame", 0.0f, tick, {1.0f}, 64},
      {"skipped periods are not replayed", 0.0f, tick, {1.0f, 8 * tick}, 64 + 8},
      {"negative rate runs once", 0.0f, -1.0f, {0.5f, 0.5f}, 1},
  };
  for (const auto& c : cases) {
    // Each case needs a clock at zero and a new component; the run list belongs to the fixture and
    // has to be emptied separately.
    SetUp();
    runs.clear();
    Define("M");
    comp->InvokeRepeating("M", c.delay, c.rate);
    for (float dt : c.frames) engine.Step(dt);
    EXPECT_EQ(Count("M"), c.runs) << c.label;
  }
}

TEST_F(ComponentTest, InvocationsRunInTimeOrderAcrossMethods) {
  Define("A");
  Define("B");
  comp->InvokeRepeating("A", 0.0f, 0.375f);
  comp->InvokeRepeating("B", 0.0f, 0.25f);
  // A single step covers all due times, so the order cannot come from frame boundaries.
  engine.Step(0.75f);
  std::string order;
  for (const auto& r : runs) order += r[0];
  // Due times: A0 B0 B.25 A.375 B.5 A.75 B.75 (ties in the order they were asked).
  EXPECT_EQ(order, "ABBABAB");
}

TEST_F(ComponentTest, CancelAndIsInvoking) {
  Define("A");
  Define("B");
  comp->InvokeRepeating("A", 0.1f, 0.1f);
  comp->Invoke("B", 0.1f);
  EXPECT_TRUE(comp->IsInvoking("A"));
  EXPECT_TRUE(comp->IsInvoking());
  comp->CancelInvoke("A");
  EXPECT_FALSE(comp->IsInvoking("A"));
  EXPECT_TRUE(comp->IsInvoking("B"));
  engine.Step(0.2f);
  EXPECT_EQ(Count("A"), 0u);
  EXPECT_EQ(Count("B"), 1u);
  EXPECT_FALSE(comp->IsInvoking()) << "a one-shot is done after its run";
  comp->InvokeRepeating("A", 0.0f, 0.1f);
  comp->CancelInvoke();
  engine.Step(0.2f);
  EXPECT_EQ(Count("A"), 0u);
}

TEST_F(ComponentTest, InvocationsFollowScaledTimeAndStopWithTheComponent) {
  Define("A");
  comp->InvokeRepeating("A", 0.0f, 0.5f);
  engine.Step(0.1f);
  Time::SetTimeScale(0.0f);
  engine.Step(5.0f);
  EXPECT_EQ(Count("A"), 1u) << "time scale 0 freezes invocations";
  Time::SetTimeScale(1.0f);
  // Destroy only marks the component here, yet the next step must already drop its overdue
  // invocation.
  engine.Destroy(comp);
  engine.Step(5.0f);
  engine.Step(5.0f);
  EXPECT_EQ(Count("A"), 1u);
}

TEST_F(ComponentTest, InvokingAnUndefinedMethodIsAnError) {
  comp->Invoke("Nope", 0.0f);
  EXPECT_TRUE(capture.Contains(LogType::Error, "Nope"));
  EXPECT_FALSE(comp->IsInvoking());
}

TEST_F(ComponentTest, ThrowingInvocationIsLoggedAndKeepsRepeating) {
  comp->DefineMethod("Bad", [this] {
    runs.push_back("Bad");
    throw std::runtime_error("bad method");
  });
  comp->InvokeRepeating("Bad", 0.0f, 0.5f);
  // The runs due at 0 and 0.5 share this step, so the first throw must not stop the second.
  engine.Step(0.5f);
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_EQ(capture.Count(LogType::Exception), 2u);
}

TEST_F(ComponentTest, NamedMethodsAndMessages) {
  std::string got;
  comp->DefineMessage("Say", [&](const std::string& t) { got = t; });
  EXPECT_TRUE(comp->HasMessage("Say"));
  // Messages and methods are kept in separate tables, so a name defined in one is unknown to the
  // other.
  EXPECT_FALSE(comp->HasMethod("Say"));
  EXPECT_TRUE(comp->CallMessage("Say", "hi"));
  EXPECT_FALSE(comp->CallMethod("Say"));
  EXPECT_EQ(got, "hi");
  EXPECT_EQ(comp->name(), "Host");
  EXPECT_EQ(comp->className(), "Named");
}

}  // namespace
}  // namespace qz::engine
