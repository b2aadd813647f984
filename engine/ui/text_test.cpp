/*
 * Checks the label's mesh and preferred sizes against literal numbers that follow from the metric.
 * The mesh tests build a label through Label, which runs a frame so that the mesh is there to
 * read, and mostly compare it through ExpectQuads. The size test reads its results without a
 * frame, since they are computed from the fields on demand.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/math_test_support.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

class TextTest : public UiTest {
 protected:
  // Each call makes a new object, so the cases of a loop do not share a label. The setters come
  // before Frame, because the mesh shows them only after a rebuild.
  Text& Label(const char* text, TextAnchor anchor) {
    auto t = Engine::Get().CreateObject("Label")->AddComponent<Text>();
    t->rectTransform().SetSizeDelta({100, 50});  // rect (-50, -25, 100, 50)
    t->SetFontSize(10);
    t->SetText(text);
    t->SetAlignment(anchor);
    Frame();
    return *t;
  }
};

// The order is left, right, top, bottom, with y growing upward, so top is the larger number of its
// pair.
struct Box {
  float left, right, top, bottom;
};

// Every quad goes TL, TR, BR, BL.
void ExpectQuads(const Text& t, const std::vector<Box>& boxes) {
  const UiMesh& m = t.mesh();
  // Fatal checks, so that the indexing below stays within the vertices; they end this helper, not
  // the calling test.
  ASSERT_EQ(m.vertices.size(), boxes.size() * 4);
  ASSERT_EQ(m.indices.size(), boxes.size() * 6);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    const Vector3 expected[] = {{b.left, b.top, 0}, {b.right, b.top, 0}, {b.right, b.bottom, 0}, {b.left, b.bottom, 0}};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(m.vertices[i * 4 + k].position, expected[k]) << "quad " << i << " corner " << k;
  }
}

// "ab\n中" at size 10: 'a', 'b' 5 wide, the line feed 0 wide at the end of line 0, '中' 10 wide;
// lines 10 apart, the block 20 high; glyphs 8 above and 2 below their baseline.
TEST_F(TextTest, GlyphQuadsFollowTheAnchor) {
  struct Case {
    TextAnchor anchor;
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, {{-50, -45, 25, 15}, {-45, -40, 25, 15}, {-40, -40, 25, 15}, {-50, -40, 15, 5}}},
      {TextAnchor::MiddleCenter, {{-5, 0, 10, 0}, {0, 5, 10, 0}, {5, 5, 10, 0}, {-5, 5, 0, -10}}},
      {TextAnchor::LowerRight, {{40, 45, -5, -15}, {45, 50, -5, -15}, {50, 50, -5, -15}, {40, 50, -15, -25}}},
      {TextAnchor::UpperRight, {{40, 45, 25, 15}, {45, 50, 25, 15}, {50, 50, 25, 15}, {40, 50, 15, 5}}},
      {TextAnchor::MiddleLeft, {{-50, -45, 10, 0}, {-45, -40, 10, 0}, {-40, -40, 10, 0}, {-50, -40, 0, -10}}},
      {TextAnchor::LowerCenter, {{-5, 0, -5, -15}, {0, 5, -5, -15}, {5, 5, -5, -15}, {-5, 5, -15, -25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    Text& t = Label("ab\n\xE4\xB8\xAD", c.anchor);
    ExpectQuads(t, c.boxes);
    EXPECT_EQ(t.mesh().vertices[0].color, (Color32{255, 255, 255, 255}));
  }
}

TEST_F(TextTest, PreferredSizeIsTheWidestLineAndTheBlock) {
  struct Case {
    const char* text;
    float spacing;
    bool rich;
    float width, height;
  };
  // With rich text off, the eight code points of the bold row count 5 each, giving 40; the bogus
  // row has eight as well. The broken sequence adds up to 10 + 10 + 10 + 5 = 35.
  const Case cases[] = {
      {"", 1, true, 0, 10},
      {"abcd", 1, true, 20, 10},
      {"ab\n\xE4\xB8\xAD\xE6\x96\x87x", 1, true, 25, 20},  // 20 + 5 on the second line
      {"a\nb\nc", 1.5f, true, 5, 40},                       // 10 + 2 x 15
      {"<b>a</b>", 1, true, 5, 10},                           // markup advances nothing
      {"<b>a</b>", 1, false, 40, 10},
      {"<color=#ff0000>a</color>", 1, true, 5, 10},
      {"<bogus>a", 1, true, 40, 10},                          // not markup
      // U+2E80 is wide; each byte of a broken sequence is one U+FFFD (wide), then 0x7F (narrow).
      {"\xE2\xBA\x80\xE2\xBA\x7F", 1, true, 35, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto t = Engine::Get().CreateObject("Label")->AddComponent<Text>();
    t->SetFontSize(10);
    t->SetLineSpacing(c.spacing);
    t->SetSupportRichText(c.rich);
    t->SetText(c.text);
    EXPECT_FLOAT_EQ(t->preferredWidth(), c.width);
    EXPECT_FLOAT_EQ(t->preferredHeight(), c.height);
  }
}

TEST_F(TextTest, MarkupGivesDegenerateQuadsOnTheBaseline) {
  Text& t = Label("<i>a", TextAnchor::UpperLeft);
  // The baseline is 25 - 8 = 17, and the letter still starts at x = -50 because the three tag
  // quads did not move the pen.
  ExpectQuads(t, {{-50, -50, 17, 17}, {-50, -50, 17, 17}, {-50, -50, 17, 17}, {-50, -45, 25, 15}});
}

TEST_F(TextTest, ChangingTheTextRebuildsTheMesh) {
  Text& t = Label("a", TextAnchor::UpperLeft);
  ASSERT_EQ(t.mesh().vertices.size(), 4u);
  t.SetText("abc");
  EXPECT_TRUE(t.verticesDirty() && t.layoutDirty());
  Frame();
  EXPECT_EQ(t.mesh().vertices.size(), 12u);
  // Empty text still lays out one line, but that line holds no glyphs, so no quads come out.
  t.SetText("");
  Frame();
  EXPECT_TRUE(t.mesh().vertices.empty());
}

}  // namespace
}  // namespace qz::engine
