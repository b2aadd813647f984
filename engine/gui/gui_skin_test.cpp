#include "engine/gui/gui_skin.h"

#include <gtest/gtest.h>

namespace qz::engine::gui {
namespace {

TEST(GuiSkinTest, TextWidthFollowsTheSyntheticMetric) {
  struct Case {
    const char* text;
    int size;
    float width;
  };
  const Case cases[] = {
      {"", 14, 0},
      {"Clear", 14, 35},
      {"\xE4\xB8\x87\xE4\xBA\xBF", 20, 40},    // two CJK characters: a full size each
      {"a\xE2\xBA\x80", 10, 15},               // U+2E80 is the first wide one
      {"\xE2\xBA\x7F", 10, 10 + 10 + 5},       // a broken sequence: each bad byte one U+FFFD (wide)
      {"\xFF" "b", 10, 15},
      {"\xF0\x9F\x98\x80", 10, 10},            // beyond the BMP
  };
  for (const Case& c : cases) EXPECT_EQ(GuiSkin::TextWidth(c.text, c.size), c.width) << c.text;
  EXPECT_EQ(GuiSkin::FontSize(0), GuiSkin::kDefaultFontSize);
  EXPECT_EQ(GuiSkin::FontSize(48), 48);
}

}  // namespace
}  // namespace qz::engine::gui
