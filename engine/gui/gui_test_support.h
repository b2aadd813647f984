// Test fixture of the immediate-mode GUI: a fresh engine and GUI system, handlers made of a
// function, and readers of the recorded passes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_handler.h"
#include "engine/gui/gui_system.h"

namespace qz::engine::gui {

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(x:" << r.x << ", y:" << r.y << ", w:" << r.width << ", h:" << r.height << ")";
}

// A handler whose OnGUI is a function.
class FnHandler : public GuiHandler {
 public:
  FnHandler(std::string name, std::function<void()> body) : body_(std::move(body)) { EnableGui(std::move(name)); }
  void OnGUI() override { body_(); }
  void Enable(std::string name) { EnableGui(std::move(name)); }
  void Disable() { DisableGui(); }

 private:
  std::function<void()> body_;
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    GuiSystem::Get().Reset();
  }
  void TearDown() override {
    GuiSystem::Get().Reset();
    Engine::Reset();
  }
  static void Frame() { Engine::Get().Step(0.125f); }
  static GuiRecorder& Recorder() { return GuiSystem::Get().recorder(); }
  // The kinds of the last frame's passes, e.g. "Layout MouseDown Layout Repaint".
  static std::string PassKinds() {
    std::string out;
    for (const GuiPassRecord& p : Recorder().passes()) {
      if (!out.empty()) out += ' ';
      out += GuiEventTypeName(p.type);
    }
    return out;
  }
};

}  // namespace qz::engine::gui
