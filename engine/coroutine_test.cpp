/*
 * Checks in which frame a waiting coroutine resumes and what ends it, by stepping the engine with
 * fixed time deltas. A scripted routine yields a given list of waits and records the frame count
 * at each resume, so the expectations are lists of frame numbers that start with the synchronous
 * first step. Tests that loop over cases call SetUp again for each one, which restarts the clock
 * and the frame count and makes a new component.
 */
#include "engine/coroutine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

class Host : public Component {
 public:
  void LateUpdate() override { marks.push_back("late"); }
  std::vector<std::string> marks;
};

// Yields the given waits in turn and notes the frame at each resume.
class Script final : public Routine {
 public:
  explicit Script(std::vector<Yield> waits) : waits_(std::move(waits)) {}
  Yield Resume() override {
    resumedAt.push_back(Time::frameCount());
    // The resume after the last wait ends the routine, so a finished script has one more entry in
    // resumedAt than it had waits.
    if (next_ < waits_.size()) return waits_[next_++];
    return Yield::Done();
  }
  std::vector<int> resumedAt;

 private:
  std::vector<Yield> waits_;
  std::size_t next_ = 0;
};

class CoroutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    object = engine.CreateObject("Host");
    host = object->AddComponent<Host>();
  }
  void TearDown() override { Engine::Reset(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  Engine& engine = Engine::Get();
  ObjectHandle object;
  Handle<Host> host;
  LogCapture capture;
};

TEST_F(CoroutineTest, WaitsResumeAtTheirFrames) {
  struct Case {
    const char* label;
    std::vector<Yield> waits;
    std::vector<int> resumedAt;  // frame counts; 0 is the synchronous first step
  };
  // Frames last 0.1 s here, so a wait of 0.25 s is still short at 0.1 and 0.2 and falls due at
  // 0.3, in frame 3. The second end-of-frame wait is yielded during that phase and therefore moves
  // on to frame 2.
  const std::vector<Case> cases = {
      {"next frame", {Yield::NextFrame(), Yield::NextFrame()}, {0, 1, 2}},
      {"end of frame", {Yield::EndOfFrame(), Yield::EndOfFrame()}, {0, 1, 2}},
      {"seconds of scaled time", {Yield::Seconds(0.25f)}, {0, 3}},
      {"zero seconds still waits a frame", {Yield::Seconds(0.0f)}, {0, 1}},
  };
  for (const auto& c : cases) {
    SetUp();
    auto s = std::make_shared<Script>(c.waits);
    Coroutine co = host->StartCoroutine(s);
    Frames(5);
    EXPECT_EQ(s->resumedAt, c.resumedAt) << c.label;
    EXPECT_FALSE(co.running()) << c.label;
  }
}

TEST_F(CoroutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
  // The counter lives in the closure, which the routine keeps between steps, so it tells the first
  // step from the second.
  host->StartCoroutine([this, n = 0]() mutable -> Yield {
    if (n++ == 0) return Yield::EndOfFrame();
    host->marks.push_back("eof");
    return Yield::Done();
  });
  Frames(1);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(CoroutineTest, SecondsFollowTheTimeScale) {
  // At half speed a frame of 0.1 s adds 0.05 s of scaled time, so the wait of 0.1 s takes two
  // frames.
  Time::SetTimeScale(0.5f);
  auto s = std::make_shared<Script>(std::vector<Yield>{Yield::Seconds(0.1f)});
  host->StartCoroutine(s);
  Frames(1);
  EXPECT_EQ(s->resumedAt.size(), 1u) << "0.05 s of scaled time is not enough";
  Frames(1);
  EXPECT_EQ(s->resumedAt, (std::vector<int>{0, 2}));
}

TEST_F(CoroutineTest, NestedAndWaitedCoroutinesResumeTheirParent) {
  auto child = std::make_shared<Script>(std::vector<Yield>{Yield::NextFrame(), Yield::NextFrame()});
  auto parent = std::make_shared<Script>(std::vector<Yield>{Yield::Nested(child)});
  host->StartCoroutine(parent);
  EXPECT_EQ(child->resumedAt, (std::vector<int>{0})) << "the nested routine starts at once";
  Frames(4);
  EXPECT_EQ(child->resumedAt, (std::vector<int>{0, 1, 2}));
  // Both run on one component, so the parent goes on in frame 2, where the child ends, and not a
  // frame later.
  EXPECT_EQ(parent->resumedAt, (std::vector<int>{0, 2})) << "the parent resumes when the child ends";

  // Four frames have passed, so the clock stands at 0.4 s and this wait is due at 0.75 s, which
  // the fourth of the next five frames reaches.
  auto other = std::make_shared<Script>(std::vector<Yield>{Yield::Seconds(0.35f)});
  Coroutine started = host->StartCoroutine(other);
  auto waiter = std::make_shared<Script>(std::vector<Yield>{Yield::Wait(started)});
  host->StartCoroutine(waiter);
  Frames(5);
  ASSERT_EQ(other->resumedAt.size(), 2u);
  ASSERT_EQ(waiter->resumedAt.size(), 2u);
  EXPECT_EQ(waiter->resumedAt[1], other->resumedAt[1]);
}

TEST_F(CoroutineTest, ChildThatEndsAtOnceLetsTheParentGoOnInTheSameStep) {
  auto instant = std::make_shared<Script>(std::vector<Yield>{});
  // A child that has already ended and an empty coroutine handle both count as ended, so all three
  // steps run in frame 0.
  auto parent = std::make_shared<Script>(std::vector<Yield>{Yield::Nested(instant), Yield::Wait(Coroutine())});
  Coroutine co = host->StartCoroutine(parent);
  EXPECT_EQ(parent->resumedAt, (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(co.running());
}

TEST_F(CoroutineTest, AsyncOperationCompletedOnAnotherThreadResumesIt) {
  auto op = std::make_shared<AsyncOperation>();
  auto s = std::make_shared<Script>(std::vector<Yield>{Yield::Until(op)});
  host->StartCoroutine(s);
  Frames(2);
  EXPECT_EQ(s->resumedAt.size(), 1u);
  // Joining before the next frame makes sure the done flag is set when the coroutine phase checks
  // it.
  std::thread([op] { op->Complete(); }).join();
  Frames(1);
  EXPECT_EQ(s->resumedAt.size(), 2u);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(CoroutineTest, CoroutineEndsWhenStoppedThrowingDeactivatedOrDestroyed) {
  enum class End { Stop, StopAll, Throw, Deactivate, Destroy };
  for (End how : {End::Stop, End::StopAll, End::Throw, End::Deactivate, End::Destroy}) {
    SetUp();
    capture.Clear();
    int steps = 0;
    Coroutine co = host->StartCoroutine([&steps, how]() -> Yield {
      ++steps;
      // The first step runs inside StartCoroutine, so the second one, and with it the throw,
      // happens in the single frame stepped below. The counter goes up before the throw, so every
      // case has reached 2 by then.
      if (how == End::Throw && steps == 2) throw std::runtime_error("step failed");
      return Yield::NextFrame();
    });
    Frames(1);
    ASSERT_EQ(steps, 2);
    switch (how) {
      case End::Stop: host->StopCoroutine(co); break;
      case End::StopAll: host->StopAllCoroutines(); break;
      case End::Throw: break;
      case End::Deactivate: object->SetActive(false); break;
      case End::Destroy: engine.DestroyImmediate(host); break;
    }
    // Reactivating the object must not revive a coroutine that deactivation ended. In the other
    // cases the object was active already.
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(steps, 2) << static_cast<int>(how);
    EXPECT_FALSE(co.running()) << static_cast<int>(how);
    EXPECT_EQ(capture.Count(LogType::Exception), how == End::Throw ? 1u : 0u) << static_cast<int>(how);
  }
}

TEST_F(CoroutineTest, InactiveObjectCannotStartOne) {
  object->SetActive(false);
  Coroutine co = host->StartCoroutine([] { return Yield::NextFrame(); });
  // The refused start still returns a handle, which simply reads as not running.
  EXPECT_FALSE(co.running());
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

}  // namespace
}  // namespace qz::engine
