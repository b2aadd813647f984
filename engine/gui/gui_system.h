// GuiSystem: runs the GUI passes of every frame in the engine's Gui phase (after the canvas phase).
//
// A frame's events are the input scripted into the recorder since the last Gui phase (in order),
// then what the engine's input did this frame (mouse button 0: down, a drag while held, up; the
// position turned into GUI coordinates), then one repaint. For each event, every enabled handler
// (in the order enabled) gets a layout pass and then a pass of that event. So a frame without input
// runs layout + repaint per handler, and a click adds layout + mouse down and layout + mouse up:
// a button is true in the mouse-up pass only. A control that takes an event marks it used; the
// later handlers of that event see `Used`.
//
// An exception escaping a handler's OnGUI is logged as an exception entry and ends that pass only.
// A hot control (a pressed button, a dragged window) stays hot across frames until the release.
//
// Made on first use (the first handler enabled), with its phase hook and its screen overlay:
// the last frame's repaint passes are drawn over the screen picture (gui_screen_overlay.h). Main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/gui/gui_layout.h"
#include "engine/gui/gui_recorder.h"
#include "engine/gui/gui_types.h"
#include "engine/math/color.h"
#include "engine/phase_hook.h"

namespace qz::engine::gui {

class GuiHandler;

class GuiSystem {
 public:
  static GuiSystem& Get();
  // False before the first Get and after the system is destroyed at process exit.
  static bool Alive();
  ~GuiSystem();

  GuiRecorder& recorder() { return recorder_; }
  // The handlers taking part, in pass order.
  std::vector<const GuiHandler*> handlers() const;
  // Forgets the recorder's passes and scripted input, the hot control and every layout (tests).
  void Reset();

  // The Gui phase's work (the hook calls it; tests may call it between frames too).
  void RunFrame();

 private:
  friend class GuiHandler;
  friend class Gui;
  friend class GuiLayout;
  friend class GuiClick;

  GuiSystem();
  void Enable(GuiHandler& h);
  void Disable(GuiHandler& h);

  // One nesting level of a pass: the root, a window, a scroll view.
  struct Space {
    Vector2 origin;  // GUI coordinates of the space's (0, 0)
    Rect clip;
    int windowId = 0;
    bool inWindow = false;
    bool scroll = false;
    GuiLayoutTree* layout = nullptr;
    Rect* windowRect = nullptr;  // the window's rectangle as dragged in this pass
  };
  struct Pass {
    std::uint64_t serial = 0;
    GuiEvent* event = nullptr;
    GuiPassRecord* record = nullptr;
    Color color{1, 1, 1, 1};
    Color contentColor{1, 1, 1, 1};
    Color backgroundColor{1, 1, 1, 1};
    std::uint32_t nextControl = 0;
    std::vector<Space> spaces;
  };

  void RunPass(GuiHandler& h, GuiEvent& event);
  static Pass& Current();
  std::uint64_t NextControlKey(Pass& p) { return (p.serial << 32) | ++p.nextControl; }
  void Record(Pass& p, GuiDrawCommand c);
  GuiLayoutTree& LayoutOf(std::uint64_t serial, std::int64_t window) { return layouts_[{serial, window}]; }

  GuiRecorder recorder_;
  std::vector<std::pair<std::uint64_t, GuiHandler*>> handlers_;  // by serial, ascending
  std::uint64_t nextSerial_ = 1;
  std::map<std::pair<std::uint64_t, std::int64_t>, GuiLayoutTree> layouts_;
  std::uint64_t hot_ = 0;  // the control holding the mouse (0: none)
  Vector2 lastMouse_;
  Pass* current_ = nullptr;
  PhaseHook hook_;
  std::uint64_t overlay_ = 0;
};

}  // namespace qz::engine::gui
