/*
 * Tests the input rules by feeding events, stepping the engine and comparing what the queries
 * report. Pointer cases go through Run, which resets the engine per scenario and checks a text
 * summary of the pointer state after each frame, so an unwanted extra touch or mouse flag fails
 * too. Key cases use a table of down, held and up flags per frame. The rest cover events queued in
 * mid-frame, acceleration, refused arguments, reset and the key table.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// One frame's pointer state as "<mouse d/h/u or -> @x,y [id:Phase x,y dX,Y]...".
std::string Summary(const Input& in) {
  std::ostringstream s;
  std::string mouse;
  // The flags add up in a fixed order: a press reads dh, a press and release within one frame du.
  if (in.GetMouseButtonDown(0)) mouse += 'd';
  if (in.GetMouseButton(0)) mouse += 'h';
  if (in.GetMouseButtonUp(0)) mouse += 'u';
  const Vector3 m = in.mousePosition();
  s << (mouse.empty() ? "-" : mouse) << " @" << m.x << "," << m.y;
  // z is expected to be 0 and printed only when it is not, so a stray value breaks the comparison.
  if (m.z != 0.0f) s << "," << m.z;
  for (int i = 0; i < in.touchCount(); ++i) {
    Touch t = in.GetTouch(i);
    s << " [" << t.fingerId << ":" << PhaseName(t.phase) << " " << t.position.x << "," << t.position.y << " d"
      << t.deltaPosition.x << "," << t.deltaPosition.y << "]";
  }
  return s.str();
}

struct Frame {
  std::function<void(Input&)> feed;
  std::string expected;
};

class InputTest : public ::testing::Test {
 protected:
  // The engine is shared through Engine::Get(), so it is reset on both sides of a test to keep
  // state from leaking into the next.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  void Run(const char* name, const std::vector<Frame>& frames) {
    Engine::Reset();
    int n = 0;
    for (const auto& f : frames) {
      ++n;
      // Events go in before Step, whose input phase applies them, so the summary shows them in the
      // same frame.
      if (f.feed) f.feed(input());
      Engine::Get().Step(0.02f);
      EXPECT_EQ(Summary(input()), f.expected) << name << ", frame " << n;
    }
  }
  Input& input() { return Engine::Get().input(); }
};

TEST_F(InputTest, PointerStatesLastTheirFrames) {
  // The two moves count as one from 10,20 to 18,24, hence 8,4. The release then adds 2,0, measured
  // from 18,24.
  Run("press, hold, move, release",
      {{[](Input& in) { in.Press(10, 20); }, "dh @10,20 [0:Began 10,20 d0,0]"},
       {nullptr, "h @10,20 [0:Stationary 10,20 d0,0]"},
       {[](Input& in) { in.Move(15, 20), in.Move(18, 24); }, "h @18,24 [0:Moved 18,24 d8,4]"},
       {[](Input& in) { in.Release(20, 24); }, "u @20,24 [0:Ended 20,24 d2,0]"},
       {nullptr, "- @20,24"}});
  Run("press and release in one frame",
      {{[](Input& in) { in.Press(5, 5), in.Release(5, 5); }, "du @5,5 [0:Began 5,5 d0,0]"},
       {nullptr, "- @5,5 [0:Ended 5,5 d0,0]"},
       {nullptr, "- @5,5"}});
  // The delta stays 0,0 although the pointer went from 1,1 to 4,4: a touch reports no movement in
  // its press frame, and the Ended frame starts from a cleared delta.
  Run("press, move and release in one frame end where the release was",
      {{[](Input& in) { in.Press(1, 1), in.Move(3, 3), in.Release(4, 4); }, "du @4,4 [0:Began 4,4 d0,0]"},
       {nullptr, "- @4,4 [0:Ended 4,4 d0,0]"}});
  // Pointer 0 is still taken in frame 2, where the first tap shows Ended, so the second press
  // waits twice and begins in frame 3 with its release behind it.
  Run("two taps in one frame: the second waits for its own frames",
      {{[](Input& in) { in.Press(7, 7), in.Release(7, 7), in.Press(8, 8), in.Release(8, 8); }, "du @7,7 [0:Began 7,7 d0,0]"},
       {nullptr, "- @7,7 [0:Ended 7,7 d0,0]"},
       {nullptr, "du @8,8 [0:Began 8,8 d0,0]"},
       {nullptr, "- @8,8 [0:Ended 8,8 d0,0]"},
       {nullptr, "- @8,8"}});
  // In frame 3 finger 0 lets go and the mouse jumps from 0,0 to finger 1 at 100,100, with no up
  // flag since a finger is still held.
  Run("two fingers: the mouse is down while any is, and follows the oldest",
      {{[](Input& in) { in.Press(0, 0, 0); }, "dh @0,0 [0:Began 0,0 d0,0]"},
       {[](Input& in) { in.Press(100, 100, 1); }, "h @0,0 [0:Stationary 0,0 d0,0] [1:Began 100,100 d0,0]"},
       {[](Input& in) { in.Release(0); }, "h @100,100 [0:Ended 0,0 d0,0] [1:Stationary 100,100 d0,0]"},
       {[](Input& in) { in.Release(1); }, "u @100,100 [1:Ended 100,100 d0,0]"}});
  // The release at 9,9 has no pressed pointer to end, so even its position is ignored.
  Run("hovering moves the mouse only",
      {{[](Input& in) { in.Move(30, 40); }, "- @30,40"}, {[](Input& in) { in.Release(9, 9); }, "- @30,40"}});
  Run("a second press of a held pointer is a move",
      {{[](Input& in) { in.Press(0, 0); }, "dh @0,0 [0:Began 0,0 d0,0]"},
       {[](Input& in) { in.Press(5, 0); }, "h @5,0 [0:Moved 5,0 d5,0]"}});
}

TEST_F(InputTest, KeysAreDownAndUpForOneFrame) {
  struct Expect {
    bool down, held, up;
  };
  struct Case {
    const char* name;
    std::vector<std::function<void(Input&)>> frames;
    std::vector<Expect> expected;
  };
  const auto down = [](Input& in) { in.Key(KeyCode::Escape, true); };
  const auto up = [](Input& in) { in.Key(KeyCode::Escape, false); };
  // With down, up, down, frame 1 shows down and up but not held; the last down is applied in frame
  // 2 as a fresh press.
  const Case cases[] = {
      {"press, hold, release", {down, nullptr, up, nullptr}, {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
      {"down and up in one frame", {[&](Input& in) { down(in), up(in); }, nullptr}, {{true, false, true}, {false, false, false}}},
      {"down, up, down in one frame: the second down waits",
       {[&](Input& in) { down(in), up(in), down(in); }, nullptr},
       {{true, false, true}, {true, true, false}}},
      {"a repeated down of a held key is no new down", {down, down}, {{true, true, false}, {false, true, false}}},
      {"up of a key never pressed", {up}, {{false, false, false}}},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // Calling an empty std::function throws, so nullptr entries are skipped and the frame is
      // just stepped.
      if (c.frames[i]) c.frames[i](input());
      Engine::Get().Step(0.02f);
      const Expect& e = c.expected[i];
      EXPECT_EQ(input().GetKeyDown(KeyCode::Escape), e.down) << c.name << ", frame " << i + 1;
      EXPECT_EQ(input().GetKey(KeyCode::Escape), e.held) << c.name << ", frame " << i + 1;
      EXPECT_EQ(input().GetKeyUp(KeyCode::Escape), e.up) << c.name << ", frame " << i + 1;
      EXPECT_FALSE(input().GetKey(KeyCode::Space)) << c.name;
    }
  }
}

TEST_F(InputTest, EventsQueuedDuringAFrameApplyInTheNextOne) {
  struct Presser : Component {
    bool sawDown = false;
    void Update() override {
      // Update runs after this frame's input phase, so the event sits in the queue until the
      // second Step.
      if (Time::frameCount() == 1) Engine::Get().input().Press(1, 2);
      sawDown = sawDown || Engine::Get().input().GetMouseButtonDown(0);
    }
  };
  auto p = Engine::Get().CreateObject("p")->AddComponent<Presser>();
  Engine::Get().Step(0.02f);
  EXPECT_FALSE(p->sawDown);
  EXPECT_EQ(input().queued(), 1u);
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(p->sawDown);
  EXPECT_EQ(input().queued(), 0u);
}

// The second Step brings no new event, which shows that the value is not cleared along with the
// one-frame states.
TEST_F(InputTest, AccelerationKeepsItsLastValue) {
  input().Acceleration(0.5f, -1.0f, 2.0f);
  Engine::Get().Step(0.02f);
  Engine::Get().Step(0.02f);
  EXPECT_EQ(input().acceleration(), Vector3(0.5f, -1.0f, 2.0f));
}

TEST_F(InputTest, BadEventsAndQueriesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_THROW(input().Press(nan, 0), std::invalid_argument);
  EXPECT_THROW(input().Move(0, inf), std::invalid_argument);
  EXPECT_THROW(input().Release(0, 0, Input::kMaxPointers), std::invalid_argument);
  EXPECT_THROW(input().Press(0, 0, -1), std::invalid_argument);
  EXPECT_THROW(input().Acceleration(0, 0, nan), std::invalid_argument);
  EXPECT_THROW(input().Key(KeyCode::None, true), std::invalid_argument);
  // The six calls above threw before queueing anything.
  EXPECT_EQ(input().queued(), 0u);
  EXPECT_THROW((void)input().GetMouseButton(7), std::invalid_argument);
  EXPECT_THROW((void)input().GetMouseButtonDown(-1), std::invalid_argument);
  // Button 1 is within range, so it reads false instead of throwing.
  EXPECT_FALSE(input().GetMouseButton(1));
  EXPECT_THROW((void)input().GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ResetDropsTheQueueAndTheState) {
  input().Press(3, 4);
  Engine::Get().Step(0.02f);
  // Still queued when Reset runs, so the test covers pending events as well as the press already
  // applied.
  input().Key(KeyCode::A, true);
  Engine::Reset();
  Engine::Get().Step(0.02f);
  EXPECT_EQ(Summary(input()), "- @0,0");
  EXPECT_FALSE(input().GetKeyDown(KeyCode::A));
}

TEST(KeyCodeTest, NamesAndNumbersMatchTheEngineTable) {
  struct Case {
    const char* name;
    KeyCode code;
    int number;
  };
  const Case cases[] = {
      {"escape", KeyCode::Escape, 27}, {"space", KeyCode::Space, 32}, {"return", KeyCode::Return, 13},
      {"`", KeyCode::BackQuote, 96},   {"a", KeyCode::A, 97},         {"z", KeyCode::Z, 122},
      {"0", KeyCode::Alpha0, 48},      {"9", KeyCode::Alpha9, 57},    {"backspace", KeyCode::Backspace, 8},
      {"up", KeyCode::UpArrow, 273},   {"left", KeyCode::LeftArrow, 276}, {"menu", KeyCode::Menu, 319},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyFromName(c.name), c.code) << c.name;
    EXPECT_EQ(static_cast<int>(c.code), c.number) << c.name;
    EXPECT_EQ(KeyFromNumber(c.number), c.code) << c.name;
  }
  // Lookup is exact: the enum's own spelling, Escape, is refused though escape is known.
  for (const char* bad : {"", "Escape", "esc", "F13"}) EXPECT_EQ(KeyFromName(bad), std::nullopt) << bad;
  EXPECT_EQ(KeyFromNumber(1000), std::nullopt);
}

}  // namespace
}  // namespace qz::engine
