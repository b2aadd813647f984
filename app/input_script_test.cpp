/*
 * Checks InputScript from both ends: which files it refuses and in what words, and what the
 * engine's input reports once accepted events are fed. The refusal cases go through ErrorOf, which
 * turns the thrown exception into text to compare. The feeding test hooks Feed into the engine's
 * input phase and calls Step once per frame, so the frame numbers in the JSON line up with the
 * steps. That needs a frame count that starts afresh, hence the Engine::Reset before the first
 * step.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/time.h"

namespace qz::app {
namespace {

using qz::engine::Engine;
using qz::engine::KeyCode;

// Catches only std::invalid_argument, so an exception of another type escapes and fails the test
// instead of passing for a refusal. A parse that succeeds gives "no error", which matches none of
// the expected messages.
std::string ErrorOf(const std::string& json) {
  try {
    InputScript::Parse(json, "ev.json");
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no error";
}

TEST(InputScriptTest, RefusesBadFilesNamingTheFlagTheEventAndTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // 1e300 is a valid JSON number but overflows the float an event stores; "Escape" has the right
  // type but the wrong case, while 27 has the wrong type.
  const Case cases[] = {
      {"{", "--input ev.json: not JSON: "},
      {"[]", "--input ev.json: expected an object with one member, an \"events\" array"},
      {R"({"events": {}})", "--input ev.json: expected an object with one member, an \"events\" array"},
      {R"({"events": [], "extra": 1})", "--input ev.json: expected an object with one member, an \"events\" array"},
      {R"({"events": [5]})", "--input ev.json: events[0]: must be an object"},
      {R"({"events": [{"press": [1, 2]}]})", "--input ev.json: events[0]: \"frame\" must be a whole number from 1"},
      {R"({"events": [{"frame": 0, "press": [1, 2]}]})", "--input ev.json: events[0]: \"frame\" must be a whole number from 1"},
      {R"({"events": [{"frame": 1.5, "press": [1, 2]}]})", "--input ev.json: events[0]: \"frame\" must be a whole number from 1"},
      {R"({"events": [{"frame": 1, "press": [1, 2]}, {"frame": 2}]})",
       "--input ev.json: events[1]: needs exactly one of \"press\", \"move\", \"release\", \"key\", \"acceleration\""},
      {R"({"events": [{"frame": 1, "press": [1, 2], "move": [1, 2]}]})",
       "--input ev.json: events[0]: needs exactly one of \"press\", \"move\", \"release\", \"key\", \"acceleration\""},
      {R"({"events": [{"frame": 1, "press": [1]}]})", "--input ev.json: events[0]: \"press\" must be an array of 2 numbers"},
      {R"({"events": [{"frame": 1, "move": ["1", 2]}]})", "--input ev.json: events[0]: \"move\" must be an array of 2 numbers"},
      {R"({"events": [{"frame": 1, "release": [1, 1e300]}]})", "--input ev.json: events[0]: \"release\" holds a number out of range"},
      {R"({"events": [{"frame": 1, "press": [1, 2], "pointer": 10}]})",
       "--input ev.json: events[0]: \"pointer\" must be a whole number from 0 to 9"},
      {R"({"events": [{"frame": 1, "press": [1, 2], "pointr": 1}]})",
       "--input ev.json: events[0]: unknown member \"pointr\" for a \"press\" event"},
      {R"({"events": [{"frame": 1, "key": "escape"}]})", "--input ev.json: events[0]: a \"key\" event needs \"down\": true or false"},
      {R"({"events": [{"frame": 1, "key": "Escape", "down": true}]})", "--input ev.json: events[0]: unknown key name \"Escape\""},
      {R"({"events": [{"frame": 1, "key": 27, "down": true}]})", "--input ev.json: events[0]: \"key\" must be a key name such as \"escape\""},
      {R"({"events": [{"frame": 1, "key": "a", "down": true, "pointer": 0}]})",
       "--input ev.json: events[0]: unknown member \"pointer\" for a \"key\" event"},
      {R"({"events": [{"frame": 1, "acceleration": [0, 0]}]})", "--input ev.json: events[0]: \"acceleration\" must be an array of 3 numbers"},
  };
  for (const auto& c : cases) {
    const std::string e = ErrorOf(c.json);
    // Compares only as many characters as the expected message has, so "not JSON: " matches
    // whatever detail follows it.
    EXPECT_EQ(e.substr(0, std::string(c.message).size()), c.message) << c.json;
  }
  EXPECT_EQ(ErrorOf(R"({"events": []})"), "no error");
  try {
    InputScript::Load("/nonexistent/ev.json");
    ADD_FAILURE() << "a missing file loads";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "--input /nonexistent/ev.json: cannot read the file");
  }
}

TEST(InputScriptTest, FeedsEachFramesEventsInFileOrder) {
  Engine::Reset();
  // Frame 3 stands first and the events of frames 1 and 2 are interleaved, so a feeder that simply
  // walked the file from the top would fail here.
  auto script = InputScript::Parse(R"({"events": [
      {"frame": 3, "release": [30, 40]},
      {"frame": 1, "press": [10, 20]},
      {"frame": 1, "key": "space", "down": true},
      {"frame": 2, "move": [30, 40]},
      {"frame": 1, "acceleration": [0, 0.5, -1]},
      {"frame": 2, "key": "space", "down": false}
  ]})", "ev.json");
  EXPECT_EQ(script.size(), 6u);
  auto& input = Engine::Get().input();
  // The lambda holds script and input by reference, so the hook must be gone before they leave
  // scope; feeder.Remove() below sees to that.
  auto feeder = Engine::Get().AddPhaseHook(qz::engine::FramePhase::Input, [&] { script.Feed(qz::engine::Time::frameCount(), input); }, -1);
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_FLOAT_EQ(input.acceleration().y, 0.5f);
  Engine::Get().Step(0.02f);
  EXPECT_FLOAT_EQ(input.mousePosition().x, 30.0f);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  Engine::Get().Step(0.02f);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // Frame 4 has no events: the touch released in frame 3 must have left the count by now.
  Engine::Get().Step(0.02f);
  EXPECT_EQ(input.touchCount(), 0);
  feeder.Remove();
  Engine::Reset();
}

}  // namespace
}  // namespace qz::app
