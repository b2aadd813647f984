/*
 * Drives the Animation component through a whole engine: a scene with one object and two clips is
 * loaded, frames are stepped by hand, and the clip states are read back. Scripts run in the
 * fixture's VM against the same component that the C++ side holds in anim, so either side can act
 * and the other can check.
 */
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_classes.h"
#include "engine/engine_vm_test_support.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace qz::engine {
namespace {

class AnimationTest : public testing::EngineVmTest {
 protected:
  void SetUp() override {
    EngineVmTest::SetUp();
    RegisterEngineClasses();
    StartVm();
    // "deal" gives no loop flag and is expected to stop at its end, while "spin" loops, so both
    // ways of passing the end are covered.
    Engine::Get().LoadScene(std::string(R"js({"objects": [{"name": "Chip", "components": [{"type": "Animation",
        "fields": {"clips": [{"name": "deal", "length": 0.5}, {"name": "spin", "length": 1, "loop": true}]}}]}]})js"),
                            "scene.json");
    anim = Engine::Get().Find("Chip")->GetComponent<Animation>();
    ASSERT_TRUE(anim);
  }
  static void Frame(float dt) { Engine::Get().Step(dt); }

  Handle<Animation> anim;
};

// The default clip plays from Start; a non-looping clip stops and rewinds at its end.
TEST_F(AnimationTest, DefaultClipPlaysOnceFromStart) {
  EXPECT_EQ(anim->GetClipCount(), 2);
  Frame(0.25f);
  auto deal = anim->GetState("deal");
  ASSERT_TRUE(deal);
  EXPECT_TRUE(deal->enabled());
  EXPECT_FLOAT_EQ(deal->time(), 0.25f);
  EXPECT_FLOAT_EQ(deal->normalizedTime(), 0.5f);
  // The two quarter-second frames add up to exactly 0.5, the clip's length, so this frame is the
  // one that stops and rewinds it.
  Frame(0.25f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(deal->time(), 0.0f);
  EXPECT_EQ(anim->GetState("nope"), nullptr);
}

// Play by name through the VM: one clip at a time, speed scales, a loop counts on.
TEST_F(AnimationTest, ScriptsPlayByNameAndSetTheSpeed) {
  // A first frame lets the default clip start, so Play("spin") has a running clip to replace;
  // "deal" must then be back at 0.
  Frame(0.1f);
  vm->DoString(R"(
    anim = GameObject.Find("Chip"):GetComponent("Animation")
    played = anim:Play("spin")
    other = anim:IsPlaying("deal")
  )");
  EXPECT_TRUE(Eval<bool>("played"));
  EXPECT_FALSE(Eval<bool>("other"));
  EXPECT_FLOAT_EQ(anim->GetState("deal")->time(), 0.0f);
  anim->GetState("spin")->SetSpeed(2);
  // 0.75 s at speed 2 adds 1.5, past the 1 s length, and the looping state keeps the full count.
  Frame(0.75f);
  EXPECT_FLOAT_EQ(anim->GetState("spin")->time(), 1.5f);
  EXPECT_TRUE(Eval<bool>("anim:IsPlaying('spin') and anim.isPlaying"));
  vm->DoString("anim:Stop()");
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, UnknownNameWarnsAndPlaysNothing) {
  // The capture has to exist before the script runs, or the warning would not be among its
  // entries.
  LogCapture capture;
  vm->DoString("ok = GameObject.Find('Chip'):GetComponent('Animation'):Play('fold')");
  EXPECT_FALSE(Eval<bool>("ok"));
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].message, "Animation.Play: no animation state named \"fold\" on Chip");
  EXPECT_THROW(anim->GetState("deal")->SetSpeed(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
