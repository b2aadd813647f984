// CanvasUpdateRegistry: the interface model's frame work, run through the engine's phase hooks.
//
//   start of frame (Input phase, after the engine's input): canvas scalers apply.
//   Canvas phase, in this order:
//     1. root canvases place their rectangles for the screen (size notices mark graphics);
//     2. the layout pass over the queued layout roots (layout_rebuilder.h);
//     3. graphic rebuilds: every graphic marked since the last canvas phase, in the order first
//        marked, once each (material first, then the mesh); one marked during this step waits for
//        the next frame;
//   The screen picture is drawn only when something reads it (ScreenPicture), never here, so an
//   idle frame with nothing marked does no work beyond the two hooks.
//
// Install() (RegisterEngineUiClasses calls it) adds the hooks once; they live with the process.
// Main-thread only.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/phase_hook.h"

namespace qz::engine {

class Canvas;
class CanvasScaler;
class Graphic;

class CanvasUpdateRegistry {
 public:
  static CanvasUpdateRegistry& Instance();
  // Adds the phase hooks (once).
  static void Install();
  // Removes them (a benchmark's frame without the interface phases); Install adds them again.
  static void Uninstall();

  void MarkForRebuild(Graphic& g);
  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  void AddScaler(CanvasScaler& s);
  void RemoveScaler(CanvasScaler& s);

  // The enabled canvases in the order they were enabled.
  std::vector<Canvas*> canvases() const;
  // Every graphic to draw, back to front (see canvas.h), with its sort-group canvas.
  struct DrawItem {
    Canvas* canvas;  // the group's canvas
    Graphic* graphic;
  };
  std::vector<DrawItem> DrawOrder() const;

  void ApplyScalers();
  void RunCanvasPhase();

 private:
  std::vector<Handle<Graphic>> dirty_;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Handle<CanvasScaler>> scalers_;
  PhaseHook input_hook_;
  PhaseHook canvas_hook_;
};

}  // namespace qz::engine
