/*
 * Drives BgAnim frame by frame with fixed time steps and reads the result back from the renderer's
 * material, first from C++ and then from Lua. The C++ fixture gives each test a background with a
 * renderer and a hidden wave; Add attaches the component, and the first Frame after it runs Start.
 * Loops that wait for the end have a frame limit, so a sweep that never ends fails an assertion
 * instead of hanging.
 */
#include "ui/bg_anim.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/renderer.h"
#include "engine/assets/shader.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::Material;
using qz::engine::MeshRenderer;
using qz::engine::ObjectHandle;

class BgAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    background = Engine::Get().CreateObject("Background");
    renderer = background->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>(qz::engine::Shader::Find("Standard"), "Bg"));
    wave = Engine::Get().CreateObject("Wave");
    // Hidden at first, so that seeing it active proves that Play showed it.
    wave->SetActive(false);
  }
  void TearDown() override { Engine::Reset(); }

  qz::engine::Handle<BgAnim> Add(bool startPay) {
    // The fields may be set after AddComponent because Start waits for the next Frame.
    auto bg = background->AddComponent<BgAnim>();
    bg->wave = qz::engine::Handle<qz::engine::Transform>::From(&wave->transform());
    bg->startPay = startPay;
    return bg;
  }
  float Filled() const { return renderer->material()->GetFloat("_filled"); }
  static void Frame(float dt = 0.01f) { Engine::Get().Step(dt); }

  ObjectHandle background;
  qz::engine::Handle<MeshRenderer> renderer;
  ObjectHandle wave;
  qz::engine::LogCapture capture;
};

TEST_F(BgAnimTest, StartLeavesTheSweepsEndStateWithoutStartPay) {
  Add(false);
  Frame();
  EXPECT_FLOAT_EQ(Filled(), -6.0f);
  EXPECT_FALSE(wave->activeSelf());
  EXPECT_EQ(renderer->sharedMaterial()->HasProperty("_filled"), false) << "the renderer's own copy is swept";
}

TEST_F(BgAnimTest, TheSweepTakes121StepsAndFinishesOnce) {
  auto bg = Add(true);
  std::vector<float> steps;
  int finished = 0;
  bool waveShownAtFinish = false;
  double finishTime = 0;
  bg->sceneFinish = [&] {
    ++finished;
    waveShownAtFinish = wave->activeSelf();
    finishTime = qz::engine::Time::time();
  };
  // 5 ms is shorter than the 10 ms first delay, so Start has run but no step has.
  Frame(0.005f);  // start: Play shows the wave and writes 6
  EXPECT_TRUE(wave->activeSelf());
  EXPECT_FLOAT_EQ(Filled(), 6.0f);
  float last = Filled();
  // Frames of 10 ms are shorter than the 30 ms interval, so no two steps fall into one frame and
  // each shows up as a changed value.
  for (int i = 0; i < 500 && finished == 0; ++i) {
    Frame();
    if (Filled() != last) {
      last = Filled();
      steps.push_back(last);
    }
  }
  ASSERT_EQ(finished, 1);
  // 6 - 120 * 0.1 is about -6 and does not count as below it; the 121st step reaches -6.1.
  EXPECT_EQ(steps.size(), 121u);
  EXPECT_NEAR(steps.front(), 5.9f, 1e-5f);
  EXPECT_NEAR(steps.back(), -6.1f, 1e-3f);
  EXPECT_LT(bg->t, -6.0f);
  EXPECT_TRUE(waveShownAtFinish) << "the handler runs before the wave is hidden";
  EXPECT_FALSE(wave->activeSelf());
  // That is 3.615 s; the tolerance is one frame of 0.01 s and a little rounding.
  EXPECT_NEAR(finishTime, 0.005 + 0.01 + 120 * 0.03, 0.011);  // first step at 0.01 s, then every 0.03 s
  // Half a second more would hold about 16 further steps if the repetition went on.
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(bg->IsInvoking("Anim"));
}

TEST_F(BgAnimTest, ASecondPlayEndsAtItsFirstStep) {
  auto bg = Add(true);
  int finished = 0;
  bg->sceneFinish = [&] { ++finished; };
  for (int i = 0; i < 400 && finished == 0; ++i) Frame();
  ASSERT_EQ(finished, 1);
  bg->Play();
  EXPECT_TRUE(wave->activeSelf());
  EXPECT_FLOAT_EQ(Filled(), 6.0f);
  // 20 ms cover the first delay but not a second step; t goes on from -6.1 to -6.2, which ends the
  // sweep again.
  Frame(0.02f);
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(wave->activeSelf());
  EXPECT_LT(Filled(), -6.1f);
}

TEST_F(BgAnimTest, AHandlerThatDestroysTheObjectEndsTheStep) {
  auto bg = Add(true);
  bg->sceneFinish = [&] { Engine::Get().DestroyImmediate(background); };
  // The handle turns false once the object is destroyed, which ends the loop.
  for (int i = 0; i < 400 && background; ++i) Frame();
  EXPECT_FALSE(background);
  EXPECT_TRUE(wave->activeSelf()) << "the wave stays as the handler left it";
  EXPECT_EQ(capture.Count(qz::engine::LogType::Exception), 0u);
}

TEST_F(BgAnimTest, MissingPiecesFailInTheCallThatNeedsThem) {
  ObjectHandle bare = Engine::Get().CreateObject("Bare");
  bare->AddComponent<BgAnim>();
  // The exception from Start lands in the log instead of leaving Frame.
  Frame();
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Exception, "BgAnim.Start: there is no MeshRenderer on \"Bare\""));

  auto bg = Add(false);
  bg->wave = {};
  Frame();
  EXPECT_THROW(bg->Play(), std::runtime_error);
  // Play fails on the missing wave before it schedules the step.
  EXPECT_FALSE(bg->IsInvoking("Anim"));
}

using BgAnimLua = qz::ui::testing::UiScriptTest;

TEST_F(BgAnimLua, ScriptsPlayAndHearTheEnd) {
  Run(R"(
    local go = GameObject("Background")
    renderer = go:AddComponent("MeshRenderer")
    wave = GameObject("Wave")
    wave:SetActive(false)
    bg = go:AddComponent("BgAnim")
    assert(bg.startPay == false and bg.wave == nil and bg.sceneFinish == nil)
  )");
  Engine::Get().Find("Background")->GetComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(qz::engine::Shader::Find("Standard"), "Bg"));
  EXPECT_NE(ErrorOf("bg:Play()").find("BgAnim.Play: the wave object is not set"), std::string::npos);
  Run(R"(
    bg.wave = wave.transform
    finished = 0
    local function done() finished = finished + 1; waveWasShown = wave.activeSelf end
    bg.sceneFinish = done
    assert(bg.sceneFinish == done, "the same function reads back")
    bg:Play()
    assert(wave.activeSelf)
    assert(renderer.material:GetFloat("_filled") == 6)
  )");
  // 400 frames are 4 s of scene time, enough for the sweep of about 3.6 s.
  for (int i = 0; i < 400 && Eval<int>("finished") == 0; ++i) Engine::Get().Step(0.01f);
  EXPECT_EQ(Eval<int>("finished"), 1);
  EXPECT_TRUE(Eval<bool>("waveWasShown"));
  EXPECT_FALSE(Eval<bool>("wave.activeSelf"));
  EXPECT_LT(Eval<float>("renderer.material:GetFloat('_filled')"), -6.0f);
  EXPECT_TRUE(Eval<bool>("renderer.material:HasProperty('_filled')"));
  Run("bg.sceneFinish = nil");
  EXPECT_TRUE(Eval<bool>("bg.sceneFinish == nil"));
}

}  // namespace
