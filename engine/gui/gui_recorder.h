// GuiRecorder: the GUI's backend. Every control a pass visits is recorded there, pass by pass,
// with where it is, its text and its colour; the repaint passes are what the screen picture draws.
// Tests read the passes and script input for the next GUI phase: a click, a drag, a scroll.
//
// Main thread only (like every GUI call).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/gui_types.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace qz::engine::gui {

struct GuiDrawCommand {
  enum class Kind { Window, Label, Button, Toggle, ScrollView, ScrollBar };
  Kind kind = Kind::Label;
  Rect rect;        // on the screen, GUI coordinates
  Rect clip;        // the visible part of the screen for this control (a window, a scroll view)
  std::string text;  // a window's title, a control's text
  Color color;      // the text colour: GUI colour x content colour
  int fontSize = 0;  // the size the text is measured and drawn at
  bool on = false;   // a toggle's value after this pass
  // A button clicked in this pass, a toggle changed in this pass.
  bool activated = false;
  int windowId = 0;  // the window it is in (0: none)
};

struct GuiPassRecord {
  int frame = 0;       // Time::frameCount() of the pass
  std::string owner;   // the handler that drew it (GuiHandler's name)
  GuiEventType type = GuiEventType::Repaint;
  std::vector<GuiDrawCommand> commands;

  // Commands with exactly this text, in order.
  std::vector<const GuiDrawCommand*> WithText(std::string_view text) const;
  std::vector<const GuiDrawCommand*> OfKind(GuiDrawCommand::Kind kind) const;
};

class GuiRecorder {
 public:
  // The passes of the last frame that ran a GUI phase, in the order they ran.
  const std::vector<GuiPassRecord>& passes() const { return passes_; }
  // The last frame's repaint passes (what the screen shows), in draw order.
  std::vector<const GuiPassRecord*> Repaints() const;
  // The first command of the last frame's repaint passes with this text; null when none.
  const GuiDrawCommand* FindDrawn(std::string_view text) const;

  // --- scripted input, used by the next GUI phase (in the order given) ---
  // A press and a release at `point` (GUI coordinates).
  void Click(Vector2 point);
  // A click at the centre of the control drawn with this text in the last repaint (a button, a
  // toggle). Throws std::invalid_argument when nothing with that text was drawn.
  void ClickOn(std::string_view text);
  // A press at `from`, one drag to `to`, a release there.
  void Drag(Vector2 from, Vector2 to);
  // A wheel turn over `point`: `delta` in pixels (y > 0 moves the content up, showing what is below).
  void Scroll(Vector2 point, Vector2 delta);
  std::size_t scripted() const { return scripted_.size(); }

  // --- GuiSystem ---
  std::vector<GuiEvent> TakeScripted();
  void BeginFrame() { passes_.clear(); }
  GuiPassRecord& BeginPass(int frame, std::string owner, GuiEventType type);
  void Reset();

 private:
  std::vector<GuiPassRecord> passes_;
  std::vector<GuiEvent> scripted_;
};

}  // namespace qz::engine::gui
