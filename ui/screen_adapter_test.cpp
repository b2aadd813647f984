// ScreenAdapter and StretchScreenAdapter by ScreenAdaptConfig.AdapteStyle.
#include "ui/screen_adapter.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_test_support.h"
#include "ui/screen_adapt_config.h"
#include "ui/stretch_screen_adapter.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::CanvasScaler;
using qz::engine::Engine;
using qz::engine::ObjectHandle;

// Gives each test a 2:1 screen and puts the style back afterwards. The style is a process-wide
// static, not engine state, so a value left behind would carry over into later tests in the same
// process.
class ScreenAdapterTest : public qz::engine::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::Get().screen().SetSize(2160, 1080);  // 2:1; an 800x600 reference counts as narrower
  }
  void TearDown() override {
    ScreenAdaptConfig::SetAdapteStyle(ScreenAdaptConfig::kScreenStretching);
    UiTest::TearDown();
  }

  // The objects a test inspects after a frame. The scaler is a raw pointer, so use it only while
  // the engine that made it is still the current one.
  struct Scene {
    CanvasScaler* scaler;
    ObjectHandle panel;
    ObjectHandle stretched;
  };
  // A canvas with a scaler (match 0.5), a ScreenAdapter and an inactive "ScreenBlackPanel"
  // child; beside it an object scaled (3, 2, 3) with a StretchScreenAdapter.
  static Scene Make() {
    ObjectHandle root = Engine::Get().CreateObject("UIRoot");
    root->AddComponent<qz::engine::Canvas>();
    auto scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->matchWidthOrHeight = 0.5f;
    // The panel does not exist yet at this point. That works because the adapter searches for it
    // in Start, which runs in the next Frame, not when the component is added.
    root->AddComponent<ScreenAdapter>();
    ObjectHandle panel = Engine::Get().CreateObject("ScreenBlackPanel");
    // The adapter looks for this exact name directly under its own object, so both the name and
    // the parent matter.
    panel->SetParent(root, false);
    panel->SetActive(false);
    ObjectHandle stretched = Engine::Get().CreateObject("Background");
    stretched->transform().SetLocalScale({3, 2, 3});
    stretched->AddComponent<StretchScreenAdapter>();
    return {scaler.Get(), panel, stretched};
  }
};

TEST_F(ScreenAdapterTest, EachStyleMovesOnlyItsAdapter) {
  // 16:9 divided by the 2:1 screen aspect is about 0.889, and times the starting y scale of 2 this
  // gives about 1.778. The stretching case also expects x and z to go from 3 to 1.
  const float stretchedY = (16.0f / 9.0f) / 2.0f * 2.0f;
  struct Case {
    int style;
    float match;
    bool panelShown;
    qz::engine::Vector3 scale;
  };
  const Case cases[] = {
      {ScreenAdaptConfig::kScreenNone, 0.5f, false, {3, 2, 3}},
      {ScreenAdaptConfig::kScreenOriginal, 1.0f, true, {3, 2, 3}},
      {ScreenAdaptConfig::kScreenStretching, 0.5f, false, {1, stretchedY, 1}},
      {7, 0.5f, false, {3, 2, 3}},  // an unknown style: neither
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    qz::engine::UiTest::SetUp();  // a fresh engine per case
    // The size set by the fixture belonged to the previous engine, so it is set again for the new
    // one.
    Engine::Get().screen().SetSize(2160, 1080);
    // Must come before Frame, since the adapters read the style when they start.
    ScreenAdaptConfig::SetAdapteStyle(c.style);
    const Scene s = Make();
    Frame();
    EXPECT_FLOAT_EQ(s.scaler->matchWidthOrHeight, c.match);
    EXPECT_EQ(s.panel->activeSelf(), c.panelShown);
    const auto scale = s.stretched->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.scale.x);
    EXPECT_FLOAT_EQ(scale.y, c.scale.y);
    EXPECT_FLOAT_EQ(scale.z, c.scale.z);
  }
}

TEST_F(ScreenAdapterTest, AStyleChangeReachesOnlyObjectsThatStartAfterwards) {
  ScreenAdaptConfig::SetAdapteStyle(ScreenAdaptConfig::kScreenStretching);
  const Scene early = Make();
  Frame();
  ScreenAdaptConfig::SetAdapteStyle(ScreenAdaptConfig::kScreenOriginal);
  Frame();
  EXPECT_FLOAT_EQ(early.scaler->matchWidthOrHeight, 0.5f);
  EXPECT_FALSE(early.panel->activeSelf());
  const Scene late = Make();
  Frame();
  EXPECT_FLOAT_EQ(late.scaler->matchWidthOrHeight, 1.0f);
  EXPECT_TRUE(late.panel->activeSelf());
  EXPECT_FLOAT_EQ(late.stretched->transform().localScale().y, 2.0f);
}

// The object has no scaler, and the panel sits one level too deep, under "Holder". Start must pass
// over both without logging anything.
TEST_F(ScreenAdapterTest, OriginalWithoutScalerOrPanelDoesWhatItCan) {
  ScreenAdaptConfig::SetAdapteStyle(ScreenAdaptConfig::kScreenOriginal);
  ObjectHandle bare = Engine::Get().CreateObject("Bare");
  bare->AddComponent<ScreenAdapter>();
  ObjectHandle grand = Engine::Get().CreateObject("Holder");
  grand->SetParent(bare, false);
  ObjectHandle deepPanel = Engine::Get().CreateObject("ScreenBlackPanel");
  deepPanel->SetParent(grand, false);
  deepPanel->SetActive(false);
  // Created before Frame so that it is in place when the adapter starts.
  qz::engine::LogCapture capture;
  Frame();
  EXPECT_FALSE(deepPanel->activeSelf()) << "only a direct child is looked for";
  EXPECT_EQ(capture.Count(), 0u);
}

using ScreenAdaptLua = qz::ui::testing::UiScriptTest;

TEST_F(ScreenAdaptLua, TheStyleAndItsConstants) {
  // Expects the initial style, which holds only if earlier tests in the process have restored it.
  EXPECT_EQ(Eval<int>("ScreenAdaptConfig.AdapteStyle"), 2);
  EXPECT_EQ(Eval<int>("ScreenAdaptConfig.kScreenNone"), 0);
  EXPECT_EQ(Eval<int>("ScreenAdaptConfig.kScreenOriginal"), 1);
  EXPECT_EQ(Eval<int>("CS.ScreenAdaptConfig.kScreenStretching"), 2);
  Engine::Get().screen().SetSize(2160, 1080);
  Run(R"(
    ScreenAdaptConfig.AdapteStyle = ScreenAdaptConfig.kScreenOriginal
    local root = GameObject("UIRoot")
    root:AddComponent("Canvas")
    scaler = root:AddComponent("CanvasScaler")
    local panel = GameObject("ScreenBlackPanel")
    panel.transform:SetParent(root.transform, false)
    panel:SetActive(false)
    blackPanel = panel
    adapter = root:AddComponent("ScreenAdapter")
    stretch = GameObject("Bg"):AddComponent("StretchScreenAdapter")
  )");
  // Both adapters start in this step under the original style: the match becomes 1 and the panel
  // shows, while the stretch object keeps its initial y scale of 1.
  Engine::Get().Step(1.0f / 60.0f);
  EXPECT_TRUE(Eval<bool>("blackPanel.activeSelf"));
  EXPECT_FLOAT_EQ(Eval<float>("scaler.matchWidthOrHeight"), 1.0f);
  EXPECT_FLOAT_EQ(Eval<float>("stretch.transform.localScale.y"), 1.0f);
  // This test runs on the script fixture, which is not ScreenAdapterTest, so the style is put back
  // by hand.
  ScreenAdaptConfig::SetAdapteStyle(ScreenAdaptConfig::kScreenStretching);
}

}  // namespace
