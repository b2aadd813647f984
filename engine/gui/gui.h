// Gui and GuiLayout: the immediate-mode calls a handler makes inside OnGUI (see gui_handler.h).
//
// Gui places controls at given rectangles; GuiLayout places them automatically (gui_layout.h)
// inside the current layout root: the screen, or the window whose function is running. Inside a
// window, rectangles are relative to the window's top-left corner; inside a scroll view, to the
// scrolled content's. Every call outside a GUI pass throws std::logic_error ("GUI calls are only
// valid inside a GUI pass").
//
// Controls: a button is true in the pass of the mouse release that ends a press begun on it
// (released over it); a toggle gives the flipped value in that pass, its value otherwise. A window
// draws its box and title, runs its function and gives back its rectangle, moved when the function
// called DragWindow and the mouse dragged that area. A scroll view clamps its position to the
// content (0 .. content - view) and moves it by a wheel turn over it.
//
// Colours: `color` tints everything, `contentColor` the text, `backgroundColor` the boxes; each
// pass starts with all three white. The recorder keeps every visible control of every pass but the
// layout passes (which place nothing yet).
#pragma once

#include <functional>
#include <vector>
#include <string_view>

#include "engine/gui/gui_types.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace qz::engine::gui {

class Gui {
 public:
  static bool inPass();
  // The event of the current pass.
  static const GuiEvent& currentEvent();

  static Color color();
  static void SetColor(Color c);
  static Color contentColor();
  static void SetContentColor(Color c);
  static Color backgroundColor();
  static void SetBackgroundColor(Color c);

  static void Label(Rect rect, const GuiContent& content, const GuiStyle& style = {});
  static bool Button(Rect rect, const GuiContent& content);
  static bool Toggle(Rect rect, bool value, const GuiContent& content);

  // A window with the given id (one per id and handler) at `rect` (screen position); its content
  // is laid out by GuiLayout inside the window's padding.
  static Rect Window(int id, Rect rect, const std::function<void(int)>& func, std::string_view title);
  // Inside a window function: lets the mouse drag the window by `area` (window coordinates,
  // clipped to the window). Throws std::logic_error outside a window function.
  static void DragWindow(Rect area);
};

class GuiLayout {
 public:
  static GuiLayoutOption ExpandWidth(bool expand) { return {GuiLayoutOption::Kind::ExpandWidth, expand}; }
  static GuiLayoutOption ExpandHeight(bool expand) { return {GuiLayoutOption::Kind::ExpandHeight, expand}; }

  // Labels, buttons and toggles expand in width unless an option says otherwise.
  static void Label(const GuiContent& content, const GuiStyle& style = {}, const std::vector<GuiLayoutOption>& options = {});
  static bool Button(const GuiContent& content, const std::vector<GuiLayoutOption>& options = {});
  static bool Toggle(bool value, const GuiContent& content, const std::vector<GuiLayoutOption>& options = {});

  static void BeginHorizontal();
  static void EndHorizontal();
  // Gives the position to keep (clamped, moved by the wheel).
  static Vector2 BeginScrollView(Vector2 scrollPosition);
  // Throws std::logic_error without an open scroll view.
  static void EndScrollView();
};

}  // namespace qz::engine::gui
