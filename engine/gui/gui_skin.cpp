/*
 * Measures text and controls from the font size alone, without font data. The control sizes build
 * on TextWidth, which walks the text by code point, so malformed UTF-8 still gets a width.
 */
#include "engine/gui/gui_skin.h"

#include <algorithm>
#include <cstdint>

namespace qz::engine::gui {
namespace {

// Decodes one code point from text[i..]; moves i past it. A bad byte is one U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence needs extra + 1 bytes: with 2 left and extra = 2 it is cut short. Only one byte is
  // skipped, so decoding resumes at the next.
  if (text.size() - i <= static_cast<std::size_t>(extra)) {  // cut short
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

float GuiSkin::TextWidth(std::string_view text, int fontSize) {
  const float size = static_cast<float>(fontSize);
  float width = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    // Narrow characters take half the size, the others all of it: "Collapse" at 14 is 8 x 7 = 56.
    width += cp < 0x2E80 ? 0.5f * size : size;
  }
  return width;
}

Vector2 GuiSkin::LabelSize(std::string_view text, int fontSize) {
  return {TextWidth(text, fontSize) + 2 * kLabelPadding, static_cast<float>(fontSize) + 2 * kLabelPadding};
}

Vector2 GuiSkin::ButtonSize(std::string_view text, int fontSize) {
  return {TextWidth(text, fontSize) + 2 * kButtonPaddingX, static_cast<float>(fontSize) + 2 * kButtonPaddingY};
}

Vector2 GuiSkin::ToggleSize(std::string_view text, int fontSize) {
  const Vector2 label = LabelSize(text, fontSize);
  // The taller of box and label sets the height, so small text doesn't cut the box.
  return {kToggleBox + kToggleGap + label.x, std::max(kToggleBox, label.y)};
}

}  // namespace qz::engine::gui
