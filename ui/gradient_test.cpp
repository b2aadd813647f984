/*
 * Checks Gradient alone on hand-built rows, then together with the effects that move glyphs, and
 * at last through a Text label's own rebuild. The combined tests matter because the gradient turns
 * four vertices per glyph into six, and an effect that runs later has to group them accordingly.
 * Colours are compared exactly, so the expected values include the truncation of the blend and the
 * rounding of float colours.
 */
#include "ui/gradient.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "ui/circle_text.h"
#include "ui/letter_spacing.h"
#include "ui/mesh_effect_test_support.h"
#include "ui/text_spacing.h"

namespace {

using qz::engine::Color32;
using qz::engine::Engine;
using qz::engine::VertexHelper;
using qz::ui::testing::AddRow;
using qz::ui::testing::CornerX;

class GradientTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(GradientTest, BottomsTakeBottomColourAndTopsTopColour) {
  auto go = Engine::Get().CreateObject("label");
  auto gradient = go->AddComponent<LuaUsage::Gradient>();
  gradient->topColor = Color32(200, 100, 0, 255);
  gradient->bottomColor = Color32(0, 50, 250, 55);
  VertexHelper vh;
  // The two lines share one height range, -10 to 10, so the colour runs across the whole block and
  // does not start again on each line.
  AddRow(vh, 2, 0.0f, 5.0f, 0.0f, 10.0f);   // line 1: y 0..10
  AddRow(vh, 1, 0.0f, 5.0f, -10.0f, 0.0f);  // line 2: y -10..0
  gradient->ModifyMesh(vh);
  // Refilled as a triangle list: six vertices per quad, the indices 0, 1, 2, ...
  ASSERT_EQ(vh.currentVertCount(), 18);
  ASSERT_EQ(vh.currentIndexCount(), 18);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(vh.indices()[static_cast<std::size_t>(i)], i);
  for (int i = 0; i < 18; ++i) {
    const auto v = vh.PopulateUIVertex(i);
    Color32 want;
    // Exact comparison works because the gradient copies positions unchanged.
    if (v.position.y == 10.0f) {
      want = Color32(200, 100, 0, 255);
    } else if (v.position.y == -10.0f) {
      want = Color32(0, 50, 250, 55);
    } else {
      // Half way: each channel a + (b - a) / 2, truncated: 100, 75, 125, 155.
      want = Color32(100, 75, 125, 155);
    }
    EXPECT_EQ(v.color, want) << "vertex " << i << " y " << v.position.y;
  }
}

TEST_F(GradientTest, FlatMeshTakesBottomColourAndEmptyStaysEmpty) {
  auto go = Engine::Get().CreateObject("label");
  auto gradient = go->AddComponent<LuaUsage::Gradient>();
  VertexHelper flat;
  // Bottom and top are both 3, so the height is 0 and the blend factor stays 0 with no division.
  AddRow(flat, 1, 0.0f, 5.0f, 3.0f, 3.0f);
  gradient->ModifyMesh(flat);
  for (int i = 0; i < flat.currentVertCount(); ++i) EXPECT_EQ(flat.PopulateUIVertex(i).color, Color32(0, 0, 0, 255));
  VertexHelper empty;
  // With no indices the stream is empty and the effect returns early.
  gradient->ModifyMesh(empty);
  EXPECT_EQ(empty.currentVertCount(), 0);
}

TEST_F(GradientTest, FloatPropertiesConvertByTheEngineRule) {
  auto go = Engine::Get().CreateObject("label");
  auto gradient = go->AddComponent<LuaUsage::Gradient>();
  gradient->SetTop(qz::engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(gradient->topColor, Color32(255, 128, 0, 255));  // 127.5 rounds to even: 128
  // The default bottom alpha of 255 reads back as 1.
  EXPECT_FLOAT_EQ(gradient->Bottom().a, 1.0f);
}

// Effects after the gradient see six vertices per glyph; they still move whole glyphs.
TEST_F(GradientTest, LaterEffectsSeeTheTriangleList) {
  auto go = Engine::Get().CreateObject("label");
  go->AddComponent<qz::engine::Text>()->SetText("abc");
  auto gradient = go->AddComponent<LuaUsage::Gradient>();
  auto spacing = go->AddComponent<LetterSpacing>();
  spacing->Spacing = 10.0f;
  auto plain = go->AddComponent<TextSpacing>();
  plain->_textSpacing = 1.0f;
  VertexHelper vh;
  AddRow(vh, 3, -50.0f, 5.0f, 0.0f, 10.0f);
  gradient->ModifyMesh(vh);
  spacing->ModifyMesh(vh);
  plain->ModifyMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 18);
  // Each glyph moves 10 by Spacing and 1 by _textSpacing for every glyph before it, so the third
  // moves 22.
  const float moves[] = {0, 11, 22};
  for (int q = 0; q < 3; ++q) {
    for (int k = 0; k < 6; ++k) {
      const auto v = vh.PopulateUIVertex(q * 6 + k);
      // Entries 1, 2 and 3 hold corners 1, 2 and 2, the two on the glyph's right edge.
      const bool right = k == 1 || k == 2 || k == 3;  // corners 0 1 2 2 3 0
      EXPECT_FLOAT_EQ(v.position.x, -50.0f + 5.0f * static_cast<float>(q) + (right ? 5.0f : 0.0f) + moves[q])
          << "glyph " << q << " entry " << k;
    }
  }
  // The 3 names a quad corner, not an entry: corner 3 is on the left edge, which for the third
  // glyph starts at -50 + 10 = -40.
  EXPECT_FLOAT_EQ(CornerX(vh, 2, 3, 6), -40.0f + 22.0f);
}

TEST_F(GradientTest, CircleAfterGradientBendsWholeGlyphs) {
  auto go = Engine::Get().CreateObject("label");
  auto gradient = go->AddComponent<LuaUsage::Gradient>();
  auto circle = go->AddComponent<CircleText>();
  VertexHelper vh;
  AddRow(vh, 1, 45.0f, 10.0f, -5.0f, 5.0f);  // one glyph centred at (50, 0)
  gradient->ModifyMesh(vh);
  circle->ModifyMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 6);
  float cx = 0, cy = 0;
  // Entries 0 and 2 are opposite corners in the six-vertex layout too, so half of each adds up to
  // the glyph's centre.
  for (int k : {0, 2}) {
    cx += vh.PopulateUIVertex(k).position.x / 2.0f;
    cy += vh.PopulateUIVertex(k).position.y / 2.0f;
  }
  // The centre was at x = 50 on the default radius of 100, a turn of 0.5 radians. Grouping the
  // vertices by four would have split the glyph and missed this point.
  EXPECT_NEAR(cx, 100.0f * std::sin(0.5f), 1e-4);
  EXPECT_NEAR(cy, 100.0f * std::cos(0.5f) - 100.0f, 1e-4);
}

// The label's own rebuild, with the synthetic metric: "ab\ncde" at size 10, centred in a 100 x 40
// rectangle about its middle. The block is 20 high: line 1 spans y 0..10 (a at x -5..0, b 0..5,
// the break 5..5), line 2 y -10..0 (c -7.5..-2.5, d -2.5..2.5, e 2.5..7.5). Spacing 2 moves them by
// -1, 1, 3 and -2, 0, 2; the gradient then colours y 10 white, y 0 grey 127 and y -10 black.
TEST_F(GradientTest, ThroughTheLabelsRebuildInEitherOrder) {
  // Both orders must give the same mesh: the spacing moves glyphs only sideways, and the gradient
  // looks only at heights.
  for (bool gradientFirst : {false, true}) {
    auto go = Engine::Get().CreateObject("label");
    auto label = go->AddComponent<qz::engine::Text>();
    label->SetText("ab\ncde");
    label->SetFontSize(10);
    label->SetAlignment(qz::engine::TextAnchor::MiddleCenter);
    label->rectTransform().SetSizeDelta({100, 40});
    // The two conditional lines place the gradient before or after the spacing among the label's
    // components, which is the order under test.
    if (gradientFirst) go->AddComponent<LuaUsage::Gradient>();
    go->AddComponent<LetterSpacing>()->Spacing = 2.0f;
    if (!gradientFirst) go->AddComponent<LuaUsage::Gradient>();
    label->SetVerticesDirty();
    label->Rebuild();
    const auto& mesh = label->mesh();
    // Six characters, the line break included, at six vertices each.
    ASSERT_EQ(mesh.vertices.size(), 36u) << gradientFirst;
    struct Glyph {
      float left, right, bottom, top;
    };
    // The third entry is the line break: a quad of no width at x = 5, moved by 3 to 8. It takes
    // part in the spacing like a letter, which is why a and b move by -1 and 1.
    const Glyph want[] = {{-6, -1, 0, 10}, {1, 6, 0, 10},      {8, 8, 0, 10},
                          {-9.5f, -4.5f, -10, 0}, {-2.5f, 2.5f, -10, 0}, {4.5f, 9.5f, -10, 0}};
    for (int q = 0; q < 6; ++q) {
      const Glyph& g = want[q];
      // These follow the triangle order, so the right edge fills entries 1 to 3 and the left edge
      // entries 0, 4 and 5.
      const float xs[6] = {g.left, g.right, g.right, g.right, g.left, g.left};  // 0 1 2 2 3 0
      const float ys[6] = {g.top, g.top, g.bottom, g.bottom, g.bottom, g.top};
      for (int k = 0; k < 6; ++k) {
        const auto& v = mesh.vertices[static_cast<std::size_t>(q * 6 + k)];
        EXPECT_FLOAT_EQ(v.position.x, xs[k]) << gradientFirst << " glyph " << q << " entry " << k;
        EXPECT_FLOAT_EQ(v.position.y, ys[k]) << gradientFirst << " glyph " << q << " entry " << k;
        // At y = 0 the factor is 0.5, and 127.5 is truncated to 127, unlike the float colour
        // conversion, which rounds it to 128.
        const std::uint8_t grey = ys[k] == 10 ? 255 : ys[k] == 0 ? 127 : 0;
        EXPECT_EQ(v.color, Color32(grey, grey, grey, 255)) << gradientFirst << " glyph " << q << " entry " << k;
      }
    }
    // Removes this label before the other order is built.
    Engine::Get().DestroyImmediate(go);
  }
}

}  // namespace
