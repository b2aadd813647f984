// Text: a label drawn from its text with the engine's synthetic font metric.
//
// The metric (no real font): a code point below U+2E80 advances 0.5 x fontSize, one from U+2E80 on
// advances 1 x fontSize; every glyph box reaches 0.8 x fontSize above its baseline and 0.2 x
// fontSize below. Each code point gives one quad (TL, TR, BR, BL) in the graphic's colour; a line
// feed gives a zero-width quad at the end of its line; with supportRichText, the code points of a
// markup tag (<b>, <i>, <color=...>, <size=...>, <material=...> and their closing forms) give
// degenerate quads (all four corners at the pen on the baseline) and advance nothing. No wrapping.
//
// Lines: height fontSize x lineSpacing; the block is fontSize + (lines - 1) x that high. The
// alignment places the block in the rectangle: upper = its top at the rectangle's top, middle =
// centred, lower = its bottom at the rectangle's bottom; each line on its own left, centred or
// right. preferredWidth is the widest line, preferredHeight the block's height.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/font.h"
#include "engine/ui/graphic.h"

namespace qz::engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public MaskableGraphic {
 public:
  static constexpr float kAscent = 0.8f;
  static constexpr float kDescent = 0.2f;
  // The advance of one code point at font size 1.
  static float Advance(char32_t codePoint) { return codePoint < 0x2E80 ? 0.5f : 1.0f; }

  const std::string& text() const { return text_; }
  void SetText(std::string t);
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f);
  int fontSize() const { return font_size_; }
  void SetFontSize(int s);
  TextAnchor alignment() const { return alignment_; }
  // std::invalid_argument for a value outside the nine anchors.
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float s);
  bool supportRichText() const { return rich_text_; }
  void SetSupportRichText(bool on);

  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Changed();

  std::string text_;
  std::shared_ptr<Font> font_;
  int font_size_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float line_spacing_ = 1.0f;
  bool rich_text_ = true;
};

}  // namespace qz::engine
