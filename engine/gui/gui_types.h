// The plain values of the immediate-mode GUI: event kinds, events, content, styles and layout
// options.
//
// Coordinates are GUI coordinates: pixels from the screen's top-left corner, y growing downwards
// (the engine's screen points have their origin at the bottom-left; GuiSystem converts).
#pragma once

#include <string>

#include "engine/math/vector2.h"

namespace qz::engine::gui {

// The engine's numbering of event kinds (only the ones this GUI produces).
enum class GuiEventType {
  MouseDown = 0,
  MouseUp = 1,
  MouseDrag = 3,
  ScrollWheel = 6,
  Repaint = 7,
  Layout = 8,
  Used = 12,
};

// "MouseDown", "Layout", ...
const char* GuiEventTypeName(GuiEventType type);

struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  Vector2 mousePosition;  // GUI coordinates
  Vector2 delta;          // a drag's movement, or a scroll's amount in pixels (y > 0 scrolls down)
};

// A control's text and tooltip (the tooltip is kept, never drawn).
struct GuiContent {
  std::string text;
  std::string tooltip;

  GuiContent() = default;
  GuiContent(std::string t) : text(std::move(t)) {}  // NOLINT: implicit, like the engine's text overloads
  GuiContent(const char* t) : text(t) {}             // NOLINT
  GuiContent(std::string t, std::string tip) : text(std::move(t)), tooltip(std::move(tip)) {}
};

// A text style. fontSize 0 means the skin's default size (GuiSkin::kDefaultFontSize).
struct GuiStyle {
  int fontSize = 0;
};

// Options of a layout control.
struct GuiLayoutOption {
  enum class Kind { ExpandWidth, ExpandHeight };
  Kind kind = Kind::ExpandWidth;
  bool value = true;
};

}  // namespace qz::engine::gui
