/*
 * Drives TPTest through engine frames and watches which clip its Animation plays. A frame lasts
 * half a second, so a five-second wait takes ten frames, and the clip is checked both just before
 * a play is due and on the frame that reaches it. The cases cover the normal sequence with scaled
 * time stopped, objects lacking an Animation or its clips, a seat deactivated during the wait, and
 * use from Lua by class name.
 */
#include "ui/tptest.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "ui/ui_components.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Animation;
using qz::engine::Engine;
using qz::engine::LogType;
using qz::engine::ObjectHandle;

// A seat with the three clips, none playing by itself, and TPTest beside them (as a scene sets it).
constexpr const char* kSeatScene = R"js({"objects": [
    {"name": "Seat", "components": [
      {"type": "Animation", "fields": {"playAutomatically": false, "clips": [
        {"name": "SeatFocus", "length": 0.5}, {"name": "SeatTick", "length": 1, "loop": true},
        {"name": "SeatDefaultSize", "length": 0.5}]}},
      {"type": "TPTest"}]}]})js";

// The scene refers to its components by type name, so the classes are registered after the reset
// and before a test loads it. The capture collects the exceptions and warnings that the tests
// count.
class TPTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    qz::engine::RegisterEngineClasses();
    RegisterUiComponents();
  }
  void TearDown() override { Engine::Reset(); }

  // Half a second is exact in binary, so frame times add up without rounding and the due frame can
  // be named exactly.
  static void Frame() { Engine::Get().Step(0.5f); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Which clip plays ("" for none).
  static std::string Playing(const Animation& a) {
    // The first match is enough, since the Animation plays one clip at a time.
    for (const char* n : {"SeatFocus", "SeatTick", "SeatDefaultSize"}) {
      if (a.IsPlaying(n)) return n;
    }
    return "";
  }

  qz::engine::LogCapture capture;
};

TEST_F(TPTestTest, PlaysTheTickAfterFiveRealSecondsAndTheDefaultSizeFiveSecondsLater) {
  Engine::Get().LoadScene(kSeatScene, "scene.json");
  auto anim = Engine::Get().Find("Seat")->GetComponent<Animation>();
  ASSERT_TRUE(anim);
  ASSERT_TRUE(Engine::Get().Find("Seat")->GetComponent<TPTest>());
  // Scaled time stands still; the waits count real time.
  qz::engine::Time::SetTimeScale(0.0f);
  Frames(10);  // starts at real time 0.5; at 5.0 the wait has half a second left
  EXPECT_EQ(Playing(*anim), "");
  Frame();  // real time 5.5
  EXPECT_EQ(Playing(*anim), "SeatTick") << "SeatFocus played first and gave way, one clip at a time";
  EXPECT_FLOAT_EQ(anim->GetState("SeatTick")->speed(), 0.2f);
  // The speed belongs to the state of one clip; setting it for the tick leaves the others at 1.
  EXPECT_FLOAT_EQ(anim->GetState("SeatFocus")->speed(), 1.0f);
  EXPECT_FLOAT_EQ(anim->GetState("SeatDefaultSize")->speed(), 1.0f);
  // The second wait began at 5.5 and ends at 10.5; nine frames bring real time only to 10.0.
  Frames(9);
  EXPECT_EQ(Playing(*anim), "SeatTick");
  Frame();  // five seconds after the first play
  EXPECT_EQ(Playing(*anim), "SeatDefaultSize");
  qz::engine::Time::SetTimeScale(1.0f);
  // Fifteen seconds with scaled time running again let the half-second clip come to its end.
  Frames(30);
  EXPECT_EQ(Playing(*anim), "") << "nothing more is played";
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
  EXPECT_EQ(capture.Count(LogType::Warning), 0u);
}

TEST_F(TPTestTest, MissingPiecesAreReportedWhenAPlayIsDue) {
  ObjectHandle bare = Engine::Get().CreateObject("Bare");
  bare->AddComponent<TPTest>();
  ObjectHandle partial = Engine::Get().CreateObject("Partial");
  auto anim = partial->AddComponent<Animation>();  // no clips at all
  partial->AddComponent<TPTest>();
  // Both components start at real time 0.5, so at 5.0 neither has a play due.
  Frames(10);
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
  Frame();
  EXPECT_TRUE(capture.Contains(LogType::Exception, "TPTest: there is no Animation on \"Bare\""));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "no animation state named \"SeatFocus\" on Partial"));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "no animation state named \"SeatTick\" on Partial"));
  // Ten frames from 5.5 reach 10.5, when the second play of the object without clips is due.
  Frames(10);
  EXPECT_TRUE(capture.Contains(LogType::Warning, "no animation state named \"SeatDefaultSize\" on Partial"));
  EXPECT_EQ(capture.Count(LogType::Exception), 1u) << "the bare one's wait ended with its error";
}

TEST_F(TPTestTest, DeactivatingTheSeatStopsTheWait) {
  Engine::Get().LoadScene(kSeatScene, "scene.json");
  ObjectHandle seat = Engine::Get().Find("Seat");
  // At real time 2.0 the first wait, due at 5.5, is still running, so the deactivation falls
  // inside it.
  Frames(4);
  seat->SetActive(false);
  Frames(4);
  seat->SetActive(true);
  Frames(30);
  EXPECT_EQ(Playing(*seat->GetComponent<Animation>()), "");
}

using TPTestLua = qz::ui::testing::UiScriptTest;

TEST_F(TPTestLua, ScriptsFindAndAddItByName) {
  Run(R"(
    local go = GameObject("Seat")
    added = go:AddComponent("TPTest")
    found = go:GetComponent("TPTest")
  )");
  EXPECT_EQ(Eval<std::string>("tostring(added):match('^TPTest')"), "TPTest");
  // The class has to be one and the same value under CS and as a global.
  EXPECT_TRUE(Eval<bool>("added == found and CS.TPTest == TPTest"));
}

}  // namespace
