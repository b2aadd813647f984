/*
 * Paints the recorded repaint passes as solid boxes into the rasterizer. DrawGuiPasses hands each
 * command to Draw, which splits it into boxes and text; both end in Box, the one place that clips
 * and flips the y axis. Text is measured with the skin's own widths, so it lines up with the
 * recorded rectangles.
 */
#include "engine/gui/gui_screen_overlay.h"

#include <algorithm>
#include <string_view>

#include "engine/gui/gui_skin.h"

namespace qz::engine::gui {
namespace {

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A solid box in GUI coordinates (y down) into the raster (y up).
void Box(Rasterizer& raster, Rect r, Rect clip, Color32 color) {
  const Rect c = Intersect(r, clip);
  if (c.width <= 0 || c.height <= 0) return;
  // Flipping swaps top and bottom: in a raster 100 high, a box from y 10 to 30 covers 70 to 90, so
  // yMax gives the bottom vertices.
  const float h = static_cast<float>(raster.height());
  const RasterVertex bl{c.xMin(), h - c.yMax(), color, 0, 0};
  const RasterVertex tl{c.xMin(), h - c.yMin(), color, 0, 0};
  const RasterVertex tr{c.xMax(), h - c.yMin(), color, 0, 0};
  const RasterVertex br{c.xMax(), h - c.yMax(), color, 0, 0};
  raster.DrawTriangle(bl, tl, tr, nullptr);
  raster.DrawTriangle(tr, br, bl, nullptr);
}

Color32 ToBytes(Color c) {
  // Clamping comes first, as a float outside the byte's range can't be converted safely. Adding
  // 0.5 rounds to nearest: 0.5 becomes 128.
  const auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// One box per character from (x, y), the top of the line: the glyph's advance less one pixel
// wide, the metric's ascent (0.8 x size) high.
void Text(Rasterizer& raster, std::string_view text, float x, float y, int fontSize, Rect clip, Color32 color) {
  const float size = static_cast<float>(fontSize);
  for (std::size_t i = 0; i < text.size();) {
    // Takes in the UTF-8 continuation bytes (10xxxxxx), so a character of several bytes gets one
    // box.
    std::size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    const std::string_view glyph = text.substr(i, next - i);
    const float advance = GuiSkin::TextWidth(glyph, fontSize);
    if (glyph != " " && glyph != "\t" && glyph != "\n") {
      // At size 14 an ASCII glyph advances 7 and gets a box 6 wide and 11.2 high, 2.8 below the
      // line's top. The minimum of 1 keeps tiny text visible. Blanks draw nothing but still move x
      // on.
      Box(raster, Rect(x, y + 0.2f * size, std::max(1.0f, advance - 1.0f), 0.8f * size), clip, color);
    }
    x += advance;
    i = next;
  }
}

void Draw(Rasterizer& raster, const GuiDrawCommand& c) {
  using Kind = GuiDrawCommand::Kind;
  const Color32 ink = ToBytes(c.color);
  switch (c.kind) {
    case Kind::Window: {
      Box(raster, c.rect, c.clip, GuiSkin::kWindowColor);
      // Centred by measured width; a title wider than the window starts left of it and is cut by
      // the clip.
      const float w = GuiSkin::TextWidth(c.text, c.fontSize);
      Text(raster, c.text, c.rect.x + (c.rect.width - w) / 2, c.rect.y + 2, c.fontSize, c.clip, ink);
      break;
    }
    case Kind::Label:
      Text(raster, c.text, c.rect.x + GuiSkin::kLabelPadding, c.rect.y + GuiSkin::kLabelPadding, c.fontSize, c.clip, ink);
      break;
    case Kind::Button: {
      Box(raster, c.rect, c.clip, GuiSkin::kButtonColor);
      const float w = GuiSkin::TextWidth(c.text, c.fontSize);
      Text(raster, c.text, c.rect.x + (c.rect.width - w) / 2, c.rect.y + GuiSkin::kButtonPaddingY, c.fontSize, c.clip, ink);
      break;
    }
    case Kind::Toggle: {
      // The box is centred in the control's height, and the mark for "on" is inset 4 on each side.
      const Rect box(c.rect.x, c.rect.y + (c.rect.height - GuiSkin::kToggleBox) / 2, GuiSkin::kToggleBox, GuiSkin::kToggleBox);
      Box(raster, box, c.clip, GuiSkin::kToggleColor);
      if (c.on) Box(raster, Rect(box.x + 4, box.y + 4, box.width - 8, box.height - 8), c.clip, ink);
      Text(raster, c.text, box.xMax() + GuiSkin::kToggleGap + GuiSkin::kLabelPadding, c.rect.y + GuiSkin::kLabelPadding,
           c.fontSize, c.clip, ink);
      break;
    }
    case Kind::ScrollBar:
      Box(raster, c.rect, c.clip, GuiSkin::kScrollBarColor);
      break;
    case Kind::ScrollView:
      // The view itself has nothing to paint; its scroll bar is a separate command.
      break;
  }
}

}  // namespace

void DrawGuiPasses(const GuiRecorder& recorder, Rasterizer& raster) {
  // Draw order matters: later commands paint over earlier ones.
  for (const GuiPassRecord* pass : recorder.Repaints()) {
    for (const GuiDrawCommand& c : pass->commands) Draw(raster, c);
  }
}

}  // namespace qz::engine::gui
