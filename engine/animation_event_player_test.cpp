/*
 * Loads small JSON scenes and steps the engine by chosen frame times to check when
 * AnimationEventPlayer fires and what the receiver is given. Load places an EventSink beside the
 * player on one object, Frame advances the clock, and the sink's heard list gives the order and
 * arguments of the calls.
 */
#include "engine/animation_event_player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"

namespace qz::engine {
namespace {

// Records every event as "<method>:<argument>".
class EventSink : public Component, public AnimationEventReceiver {
 public:
  // The callbacks capture this and write to this sink's heard, so they are tied to the object that
  // built them. Fail throws on purpose, for the test of a failing receiver.
  EventSink() {
    methods_.String("Say", [this](const std::string& s) { heard.push_back("Say:" + s); })
        .Float("Scale", [this](float f) { heard.push_back("Scale:" + std::to_string(f)); })
        .Int("Count", [this](int n) { heard.push_back("Count:" + std::to_string(n)); })
        .Object("Point", [this](ObjectHandle o) { heard.push_back("Point:" + (o ? o->name() : std::string("null"))); })
        .String("Fail", [](const std::string&) { throw std::runtime_error("receiver failed"); });
  }
  const AnimationEventMethods& animationEventMethods() const override { return methods_; }
  std::vector<std::string> heard;

 private:
  AnimationEventMethods methods_;
};

class AnimationEventPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    RegisterEngineClasses();
    ComponentRegistry::Register<EventSink>("Test.EventSink");
  }
  void TearDown() override { Engine::Reset(); }

  // An object "Actor" with a sink and a player of `events` (JSON list) and `extra` fields.
  Handle<EventSink> Load(const std::string& events, const std::string& extra = "") {
    // extra is pasted straight after the events value, so it must begin with a comma, as in ,
    // "length": 1.0.
    Engine::Get().LoadScene(R"({"objects": [
      {"name": "Target"},
      {"name": "Actor", "components": [{"type": "Test.EventSink"},
        {"type": "AnimationEventPlayer", "fields": {"events": )" + events + extra + R"(}}]}]})",
                            "scene.json");
    return Engine::Get().Find("Actor")->GetComponent<EventSink>();
  }
  static void Frame(float dt) { Engine::Get().Step(dt); }
};

TEST_F(AnimationEventPlayerTest, EachArgumentKindReachesTheMethodOfItsName) {
  auto sink = Load(R"([
      {"time": 0.3, "functionName": "Point", "objectReferenceParameter": "Target"},
      {"time": 0.0, "functionName": "Say", "stringParameter": "hi"},
      {"time": 0.1, "functionName": "Scale", "floatParameter": 2.5},
      {"time": 0.2, "functionName": "Count", "intParameter": -7},
      {"time": 0.3, "functionName": "Point"}])");
  Frame(0.05f);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Say:hi"})) << "an event at 0 fires in the first update";
  // The clock goes from 0.05 to 0.35 and passes 0.1, 0.2 and both events at 0.3. With no length
  // given, the clip ends at its latest event, 0.3, so it is over after this frame.
  Frame(0.3f);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Say:hi", "Scale:2.500000", "Count:-7", "Point:Target", "Point:null"}))
      << "one span fires in time order, equal times in list order";
  Frame(1.0f);
  EXPECT_EQ(sink->heard.size(), 5u) << "a clip that does not loop plays once";
}

TEST_F(AnimationEventPlayerTest, ALoopFiresEachEventOncePerTurn) {
  auto sink = Load(R"([{"time": 0.25, "functionName": "Count", "intParameter": 1}])", R"(, "length": 1.0, "loop": true)");
  Frame(0.5f);
  EXPECT_EQ(sink->heard.size(), 1u);
  // The clock reaches exactly 1.0 and wraps to 0, where the event at 0.25 is not yet due again.
  // The 2.5 s frame then completes two turns and ends at 0.5, passing 0.25 three times: 1 + 3 = 4.
  Frame(0.5f);
  EXPECT_EQ(sink->heard.size(), 1u);
  Frame(2.5f);  // the rest of a turn, two whole turns and a quarter
  EXPECT_EQ(sink->heard.size(), 4u);
}

TEST_F(AnimationEventPlayerTest, AnUnreceivedEventIsLoggedAndAFailingReceiverDoesNotStopTheRest) {
  auto sink = Load(R"([
      {"time": 0.0, "functionName": "Nobody"},
      {"time": 0.1, "functionName": "Fail"},
      {"time": 0.2, "functionName": "Say", "stringParameter": "after"}])");
  LogCapture cap;
  Frame(0.5f);
  // The exception ended the first update with next_ already past Fail. The clock stood at the
  // clip's end, 0.2, and this short frame takes the target to 0.21, which fires Say.
  Frame(0.01f);
  std::vector<std::string> messages;
  for (const auto& e : cap.Entries()) messages.push_back(e.message);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "'Actor' AnimationEvent 'Nobody' has no receiver");
  EXPECT_NE(messages[1].find("receiver failed"), std::string::npos);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Say:after"}));
}

TEST_F(AnimationEventPlayerTest, ASceneFieldOfTheWrongKindNamesTheField) {
  try {
    Load(R"([{"time": "soon", "functionName": "Say"}])");
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("fields.events: [0] .time must be a number"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qz::engine
