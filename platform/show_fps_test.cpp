#include "platform/show_fps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/gui/gui_recorder.h"
#include "engine/gui/gui_system.h"
#include "engine/scene_object.h"
#include "platform/platform_components.h"
#include "platform/platform_services_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;
using qz::engine::gui::GuiSystem;

class ShowFpsTest : public qz::platform_testing::PlatformServicesFixture {
 protected:
  void SetUp() override {
    PlatformServicesFixture::SetUp();
    RegisterPlatformComponents();
    GuiSystem::Get().Reset();
  }
  void TearDown() override {
    GuiSystem::Get().Reset();
    qz::engine::Application::ResetForTests();
    PlatformServicesFixture::TearDown();
  }
  // 1/8 s frames: real times stay exact in binary.
  static void Frame() { Engine::Get().Step(0.125f); }
  // The label of the last repaint.
  static std::string Drawn() {
    const auto repaints = GuiSystem::Get().recorder().Repaints();
    if (repaints.empty() || repaints[0]->commands.empty()) return "(nothing)";
    return repaints[0]->commands[0].text;
  }
  // Frames (1-based) in which the measured rate changed, over `frames` frames.
  static std::vector<int> UpdateFrames(const ShowFPS& fps, int frames) {
    std::vector<int> out;
    float last = fps.f_LastInterval;
    for (int i = 1; i <= frames; ++i) {
      Frame();
      if (i > 1 && fps.f_LastInterval != last) {
        out.push_back(i);
      }
      last = fps.f_LastInterval;
    }
    return out;
  }
};

TEST_F(ShowFpsTest, LabelShowsVersionAndRateOfHalfSecondWindows) {
  qz::engine::Application::SetVersion("2.0.5");
  ShowFPS& fps = *Engine::Get().CreateObject("FPS")->AddComponent<ShowFPS>().Get();
  struct Case {
    int frame;
    const char* label;
  };
  // Started in frame 1 at 0.125 s; the first window ends at 0.75 s (frame 6) with 6 frames in
  // 0.625 s, the next at 1.375 s (frame 11) with 5.
  const Case cases[] = {{1, "v2.0.5:0.00"}, {5, "v2.0.5:0.00"}, {6, "v2.0.5:9.60"}, {10, "v2.0.5:9.60"}, {11, "v2.0.5:8.00"}};
  int frame = 0;
  for (const Case& c : cases) {
    while (frame < c.frame) {
      Frame();
      ++frame;
    }
    EXPECT_EQ(Drawn(), c.label) << "frame " << c.frame;
  }
  const auto repaints = GuiSystem::Get().recorder().Repaints();
  ASSERT_EQ(repaints.size(), 1u);
  EXPECT_EQ(repaints[0]->owner, "ShowFPS");
  EXPECT_EQ(repaints[0]->commands[0].rect, qz::engine::Rect(0, 0, 200, 200));

  fps.f_Fps = 59.87f;
  EXPECT_EQ(fps.LabelText(), "v2.0.5:59.87");
}

TEST_F(ShowFpsTest, AddedFromAScriptWithItsIntervalBound) {
  vm_->DoString(R"(
    local go = GameObject("fps")
    fps = go:AddComponent("ShowFPS")
    result = tostring(fps.f_UpdateInterval) .. " " .. tostring(fps == go:GetComponent("LuaUsage.ShowFPS"))
    fps.f_UpdateInterval = 1
  )");
  EXPECT_EQ(Eval(""), "0.5 true");
  EXPECT_TRUE(LuaTrue("CS.LuaUsage.ShowFPS == LuaUsage.ShowFPS"));
  // The console is for scenes only.
  EXPECT_TRUE(LuaTrue("LuaUsage.ScreenLog == nil"));
  ShowFPS& fps = *Engine::Get().Find("fps")->GetComponent<ShowFPS>().Get();
  EXPECT_EQ(fps.f_UpdateInterval, 1.0f);
  // One-second windows: the label changes about once a second (every 9 frames of 1/8 s), half as
  // often as with the default.
  EXPECT_EQ(UpdateFrames(fps, 32), (std::vector<int>{10, 19, 28}));
  EXPECT_EQ(Drawn(), "v1.0.0:8.00");
  vm_->DoString("fps.f_UpdateInterval = 0.5");
  EXPECT_EQ(UpdateFrames(fps, 16).size(), 3u);
  EXPECT_FALSE(LuaTrue("pcall(function() fps.f_UpdateInterval = 'fast' end)"));
}

TEST_F(ShowFpsTest, NoIntervalNeverDividesByNoTime) {
  ShowFPS& fps = *Engine::Get().CreateObject("FPS")->AddComponent<ShowFPS>().Get();
  fps.f_UpdateInterval = 0.0f;
  for (int i = 0; i < 3; ++i) Engine::Get().Step(0.0f);
  EXPECT_EQ(fps.f_Fps, 0.0f);
  EXPECT_EQ(Drawn(), "v1.0.0:0.00");
  Engine::Get().Step(0.25f);
  EXPECT_TRUE(std::isfinite(fps.f_Fps));
  EXPECT_EQ(fps.f_Fps, 16.0f);  // the four frames counted since the start (at 0 s) over 0.25 s
}

}  // namespace
}  // namespace LuaUsage
