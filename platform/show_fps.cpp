#include "platform/show_fps.h"

#include <cstdio>

#include "engine/application.h"
#include "engine/gui/gui.h"
#include "engine/time.h"

namespace LuaUsage {

namespace {
float RealTime() { return static_cast<float>(qz::engine::Time::realtimeSinceStartup()); }
}  // namespace

void ShowFPS::Start() {
  f_LastInterval = RealTime();
  i_Frames = 0;
}

void ShowFPS::Update() {
  ++i_Frames;
  const float now = RealTime();
  // `now > f_LastInterval` as well: an interval of 0 or below must not divide by no time.
  if (now > f_LastInterval + f_UpdateInterval && now > f_LastInterval) {
    f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
    i_Frames = 0;
    f_LastInterval = now;
  }
}

void ShowFPS::OnGUI() { qz::engine::gui::Gui::Label(qz::engine::Rect(0, 0, 200, 200), LabelText()); }

std::string ShowFPS::LabelText() const {
  char fps[64];
  std::snprintf(fps, sizeof fps, "%.2f", static_cast<double>(f_Fps));
  return "v" + qz::engine::Application::version() + ":" + fps;
}

}  // namespace LuaUsage
