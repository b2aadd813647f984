// ShowFPS: a label in the screen's top-left corner with the application's version and the frame
// rate measured over windows of f_UpdateInterval seconds of real time ("v2.0.5:59.87"). Placed in
// scenes or added by scripts (`go:AddComponent("ShowFPS")`); scripts read and write
// f_UpdateInterval.
//
// Real time is Time::realtimeSinceStartup (frame-driven under the tests' manual clock). A window
// ends in the first frame whose real time is past its start plus f_UpdateInterval: the rate is the
// frames counted since the window began (that frame included) over the time elapsed. It shows
// 0.00 until the first window ends. Main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/gui/gui_handler.h"

namespace LuaUsage {

class ShowFPS : public qz::engine::Component, public qz::engine::gui::GuiHandler {
 public:
  float f_UpdateInterval = 0.5f;
  float f_LastInterval = 0.0f;
  int i_Frames = 0;
  float f_Fps = 0.0f;

  void OnEnable() override { EnableGui("ShowFPS"); }
  void OnDisable() override { DisableGui(); }
  void Start() override;
  void Update() override;
  void OnGUI() override;

  // "v" + the application's version + ":" + f_Fps with two decimals.
  std::string LabelText() const;
};

}  // namespace LuaUsage
