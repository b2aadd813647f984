/*
 * Drives Rotate through whole engine steps and compares the resulting world rotation, the `angle`
 * field and the script view of both. Components are added first and start inside the next Step,
 * which also runs their first update, so one step already turns the object. The native tests begin
 * and end with an engine reset.
 */
#include "ui/rotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/math/quaternion.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::ObjectHandle;
using qz::engine::Quaternion;
using qz::engine::Vector3;

class RotateTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// The turn that took `from` to `to`, applied on the left (about world axes).
void ExpectWorldTurn(const Quaternion& from, const Quaternion& to, const Quaternion& turn) {
  // Multiplying on the left applies the turn in world axes. The absolute dot product is used
  // because q and -q are the same rotation, so either sign must pass.
  const Quaternion want = turn * from;
  EXPECT_NEAR(std::abs(Quaternion::Dot(want, to)), 1.0f, 1e-5f) << "want " << want.eulerAngles().x << ","
                                                                  << want.eulerAngles().y << "," << want.eulerAngles().z;
}

TEST_F(RotateTest, TurnsAboutWorldUpAtAHundredDegreesPerSecondWhateverItsOrientation) {
  struct Case {
    const char* what;
    Vector3 parentEuler;
    Vector3 ownEuler;
  };
  const Case cases[] = {
      {"upright", {0, 0, 0}, {0, 0, 0}},
      {"tilted", {0, 0, 0}, {30, 0, 20}},
      {"under a turned parent", {0, 0, 90}, {10, 40, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    ObjectHandle parent = Engine::Get().CreateObject("Parent");
    parent->transform().SetEulerAngles(c.parentEuler);
    ObjectHandle spinner = Engine::Get().CreateObject("Coin");
    spinner->SetParent(parent, false);
    spinner->transform().SetLocalEulerAngles(c.ownEuler);
    // Taken before the first Step, while the object still has its initial world rotation, parent
    // included.
    const Quaternion start = spinner->transform().rotation();
    auto rotate = spinner->AddComponent<Rotate>();
    Engine::Get().Step(0.25f);  // start and the first update: 25 degrees
    ExpectWorldTurn(start, spinner->transform().rotation(), Quaternion::AngleAxis(25.0f, {0, 1, 0}));
    // Three more steps of 0.25 s add 75 degrees to the first 25, giving the 100 checked below.
    for (int i = 0; i < 3; ++i) Engine::Get().Step(0.25f);
    ExpectWorldTurn(start, spinner->transform().rotation(), Quaternion::AngleAxis(100.0f, {0, 1, 0}));
  }
}

TEST_F(RotateTest, FollowsScaledTime) {
  ObjectHandle o = Engine::Get().CreateObject("Coin");
  auto rotate = o->AddComponent<Rotate>();
  Engine::Get().Step(0.1f);
  EXPECT_NEAR(rotate->angle.y, 10.0f, 1e-4f);
  // At half scale the next 0.1 s step counts as 0.05 s and adds 5 degrees to the 10 already there.
  qz::engine::Time::SetTimeScale(0.5f);
  Engine::Get().Step(0.1f);
  EXPECT_NEAR(rotate->angle.y, 15.0f, 1e-4f);
  EXPECT_NEAR(o->transform().eulerAngles().y, 15.0f, 1e-3f);
}

using RotateLua = qz::ui::testing::UiScriptTest;

TEST_F(RotateLua, AngleReadsAndWritesAsAVector3) {
  Run(R"(
    local go = GameObject("Coin")
    go.transform.eulerAngles = Vector3(0, 90, 0)
    spin = go:AddComponent("Rotate")
  )");
  // Start picks up y = 90 from the transform, then 0.5 s adds 50, hence 140.
  Engine::Get().Step(0.5f);
  EXPECT_NEAR(Eval<float>("spin.angle.y"), 140.0f, 1e-3f);
  // Update works from the field, not the transform, so this restarts the spin at zero and 0.1 s
  // gives 10.
  Run("spin.angle = Vector3(0, 0, 0)");
  Engine::Get().Step(0.1f);
  EXPECT_NEAR(Eval<float>("spin.transform.eulerAngles.y"), 10.0f, 1e-3f);
  Run("GameObject('Fitter'):AddComponent('SafeAreaFitter').Offset = 24; fitter = GameObject.Find('Fitter'):GetComponent('SafeAreaFitter')");
  EXPECT_FLOAT_EQ(Eval<float>("fitter.Offset"), 24.0f);
  // The lookup below uses the base class name and must return the derived component itself.
  Run("shake = GameObject('Cam'):AddComponent('_CameraShake')");
  EXPECT_TRUE(Eval<bool>("shake.gameObject:GetComponent('CameraShake') == shake"));
}

}  // namespace
