// The one skin of the immediate-mode GUI: sizes of text and controls, and the colours the screen
// picture draws them in. Text is measured with the interface model's synthetic metric (advance
// 0.5 x size below U+2E80, 1 x size from there; a line is 1 x size high), so every rectangle a test
// reads is computable by hand.
#pragma once

#include <string_view>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"

namespace qz::engine::gui {

struct GuiSkin {
  static constexpr int kDefaultFontSize = 14;
  // Space between two controls of a group.
  static constexpr float kSpacing = 4.0f;
  // Text inset of a label, on every side.
  static constexpr float kLabelPadding = 2.0f;
  // Text inset of a button: left and right, top and bottom.
  static constexpr float kButtonPaddingX = 6.0f;
  static constexpr float kButtonPaddingY = 3.0f;
  // A toggle: a square check box, then a gap, then its text (with the label's inset).
  static constexpr float kToggleBox = 16.0f;
  static constexpr float kToggleGap = 4.0f;
  // A window's content area: inset from its edges; the top inset holds the title.
  static constexpr float kWindowPaddingX = 8.0f;
  static constexpr float kWindowPaddingTop = 20.0f;
  static constexpr float kWindowPaddingBottom = 8.0f;
  // Width of a scroll view's vertical bar (drawn over the right edge when the content is taller).
  static constexpr float kScrollBarWidth = 12.0f;

  static constexpr Color32 kWindowColor{48, 48, 48, 230};
  static constexpr Color32 kButtonColor{96, 96, 96, 255};
  static constexpr Color32 kToggleColor{96, 96, 96, 255};
  static constexpr Color32 kScrollBarColor{128, 128, 128, 200};

  static int FontSize(int styleSize) { return styleSize > 0 ? styleSize : kDefaultFontSize; }
  // Width of `text` (UTF-8; each malformed byte is one U+FFFD, as the canvases' text counts it).
  static float TextWidth(std::string_view text, int fontSize);
  // Size of a label's content box: text plus the label inset.
  static Vector2 LabelSize(std::string_view text, int fontSize);
  static Vector2 ButtonSize(std::string_view text, int fontSize);
  static Vector2 ToggleSize(std::string_view text, int fontSize);
};

}  // namespace qz::engine::gui
