// GuiHandler: what a component implements to take part in the GUI passes (the engine's OnGUI).
//
//   class Console : public qz::engine::Component, public qz::engine::gui::GuiHandler {
//     void OnEnable() override { EnableGui("Console"); }
//     void OnDisable() override { DisableGui(); }
//     void OnGUI() override { ... Gui / GuiLayout calls ... }
//   };
//
// While enabled, OnGUI runs in every pass of every frame's Gui phase (see gui_system.h), in the
// order the handlers were enabled. Destroying the handler disables it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace qz::engine::gui {

class GuiHandler {
 public:
  GuiHandler() = default;
  GuiHandler(const GuiHandler&) = delete;
  GuiHandler& operator=(const GuiHandler&) = delete;
  virtual ~GuiHandler();

  virtual void OnGUI() = 0;

  bool guiEnabled() const { return serial_ != 0; }
  const std::string& guiName() const { return name_; }

 protected:
  // Starts (again) taking part; `name` names the handler's passes in the recorder. Enabling an
  // enabled handler keeps its place.
  void EnableGui(std::string name);
  void DisableGui();

 private:
  friend class GuiSystem;
  std::uint64_t serial_ = 0;  // 0: not taking part
  std::string name_;
};

}  // namespace qz::engine::gui
