/*
 * Lays a label's string out into lines of glyphs, then turns them into quads or preferred sizes.
 * Decode makes code points of the bytes, TagLength finds markup among them, and Lay gathers both
 * into lines with their widths. No layout is stored: preferredWidth, preferredHeight and
 * OnPopulateMesh each call Lay anew, so they agree as long as the fields are the same. The setters
 * only store a value and mark what must be rebuilt.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qz::engine {

namespace {

// Code points of UTF-8 text; a malformed byte stands for itself (as U+FFFD would: one glyph).
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 means a continuation byte or an
    // invalid lead. 0xE4 >> 4 is 0xE, so three bytes.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask leaves just the lead byte's payload bits. For E4 B8 AD it is 0x0F, so cp starts at
    // 4, and six bits from each later byte make it 0x4E2D.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Only the lead byte is consumed, so the bytes after it are decoded again and a valid
    // character among them survives.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// The length of a markup tag starting at `i` (0 when none starts there).
std::size_t TagLength(const std::vector<char32_t>& t, std::size_t i) {
  if (t[i] != U'<') return 0;
  std::size_t j = i + 1;
  if (j < t.size() && t[j] == U'/') ++j;
  static const std::u32string_view kNames[] = {U"b", U"i", U"color", U"size", U"material"};
  for (std::u32string_view name : kNames) {
    // The length test comes first, so &t[j] stays in range. A mere prefix match, such as the b of
    // "bogus", returns nothing below because neither a closing bracket nor = follows it.
    if (j + name.size() > t.size() || std::u32string_view(&t[j], name.size()) != name) continue;
    std::size_t k = j + name.size();
    if (k < t.size() && t[k] == U'>') return k + 1 - i;
    // Closing forms, b and i take no value. The scan gives up at another opening bracket or a line
    // feed, so a tag never spans two lines.
    if (k < t.size() && t[k] == U'=' && t[j - 1] != U'/' && name != U"b" && name != U"i") {
      while (k < t.size() && t[k] != U'>' && t[k] != U'<' && t[k] != U'\n') ++k;
      if (k < t.size() && t[k] == U'>') return k + 1 - i;
    }
  }
  return 0;
}

struct Glyph {
  char32_t cp;
  float advance;  // at the font size
  bool markup;
};

struct Layout {
  std::vector<std::vector<Glyph>> lines;  // a line feed ends its line (and is in it)
  std::vector<float> widths;
};

Layout Lay(const std::string& text, float size, bool rich) {
  const std::vector<char32_t> cps = Decode(text);
  Layout l;
  // One line exists from the start, so empty text has a line of width 0; the widest-line search
  // and BlockHeight's lines - 1 rely on that.
  l.lines.emplace_back();
  l.widths.push_back(0.0f);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (rich) {
      if (std::size_t n = TagLength(cps, i); n > 0) {
        for (std::size_t k = 0; k < n; ++k) l.lines.back().push_back({cps[i + k], 0.0f, true});
        i += n - 1;
        continue;
      }
    }
    if (cps[i] == U'\n') {
      l.lines.back().push_back({U'\n', 0.0f, false});
      l.lines.emplace_back();
      l.widths.push_back(0.0f);
      continue;
    }
    const float adv = Text::Advance(cps[i]) * size;
    l.lines.back().push_back({cps[i], adv, false});
    l.widths.back() += adv;
  }
  return l;
}

float BlockHeight(std::size_t lines, float size, float spacing) {
  return size + static_cast<float>(lines - 1) * size * spacing;
}

}  // namespace

void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  Changed();
}

void Text::SetFont(std::shared_ptr<Font> f) {
  font_ = std::move(f);
  Changed();
}

void Text::SetFontSize(int s) {
  if (s == font_size_) return;
  font_size_ = s;
  Changed();
}

void Text::SetAlignment(TextAnchor a) {
  if (static_cast<int>(a) < 0 || static_cast<int>(a) > 8) {
    throw std::invalid_argument("Text.alignment must be a TextAnchor (0..8), got " + std::to_string(static_cast<int>(a)));
  }
  if (a == alignment_) return;
  alignment_ = a;
  // Alignment moves the lines within the rectangle but leaves both preferred sizes alone, so the
  // layout is not marked.
  SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
  if (s == line_spacing_) return;
  line_spacing_ = s;
  Changed();
}

void Text::SetSupportRichText(bool on) {
  if (on == rich_text_) return;
  rich_text_ = on;
  Changed();
}

float Text::preferredWidth() const {
  const Layout l = Lay(text_, static_cast<float>(font_size_), rich_text_);
  return *std::max_element(l.widths.begin(), l.widths.end());
}

float Text::preferredHeight() const {
  const Layout l = Lay(text_, static_cast<float>(font_size_), rich_text_);
  return BlockHeight(l.lines.size(), static_cast<float>(font_size_), line_spacing_);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const float size = static_cast<float>(font_size_);
  const Layout l = Lay(text_, size, rich_text_);
  const Rect r = GetPixelAdjustedRect();
  const int a = static_cast<int>(alignment_);
  const int row = a / 3;  // 0 upper, 1 middle, 2 lower
  const int col = a % 3;  // 0 left, 1 centre, 2 right
  const float block = BlockHeight(l.lines.size(), size, line_spacing_);
  // y grows upward. With r from -25 to 25 and a block of 20, top is 25, 10 or -5 for upper, middle
  // and lower.
  const float top = row == 0 ? r.yMax() : row == 1 ? (r.yMin() + r.yMax()) * 0.5f + block * 0.5f : r.yMin() + block;
  const Color32 c = color();
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    const float baseline = top - static_cast<float>(i) * size * line_spacing_ - kAscent * size;
    const float w = l.widths[i];
    float pen = col == 0 ? r.xMin() : col == 1 ? (r.xMin() + r.xMax()) * 0.5f - w * 0.5f : r.xMax() - w;
    for (const Glyph& g : l.lines[i]) {
      // Markup has advance 0 as well, so its four corners coincide; a line feed keeps its height
      // and is only zero wide.
      const float y1 = g.markup ? baseline : baseline + kAscent * size;
      const float y0 = g.markup ? baseline : baseline - kDescent * size;
      const float x1 = pen + g.advance;
      std::array<UIVertex, 4> q;
      q[0].position = Vector3(pen, y1);
      q[1].position = Vector3(x1, y1);
      q[2].position = Vector3(x1, y0);
      q[3].position = Vector3(pen, y0);
      q[0].uv0 = Vector4(0, 1);
      q[1].uv0 = Vector4(1, 1);
      q[2].uv0 = Vector4(1, 0);
      q[3].uv0 = Vector4(0, 0);
      for (UIVertex& v : q) v.color = c;
      vh.AddUIVertexQuad(q);
      pen = x1;
    }
  }
}

}  // namespace qz::engine
