/*
 * Checks letter spacing at two levels: the Shift formula alone, then ModifyMesh on hand-built rows
 * of quads attached to a real label object. The rows are placed where a label with the given
 * anchor would start, and the expected x of a corner is its old x plus the shift times Spacing.
 * The remaining tests cover several lines, a missing label, a mesh shorter than its text, empty
 * input and a disabled effect.
 */
#include "ui/letter_spacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "ui/mesh_effect_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::TextAnchor;
using qz::engine::VertexHelper;
using qz::ui::testing::AddRow;
using qz::ui::testing::CornerX;

// The engine is reset on both sides of a test, so the tests needn't destroy their own objects. The
// capture collects log entries for the missing-label test.
class LetterSpacingTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  qz::engine::LogCapture capture;
};

// Each row runs p up to and including n, because a line's break has a quad of its own and is
// shifted like one more letter. With n = 0 and centring, that quad alone gets 0 - 0 + 0.5.
TEST_F(LetterSpacingTest, ShiftKeepsTheAlignment) {
  using H = LetterSpacing::HorizontalAligmentType;
  struct Case {
    H alignment;
    int n;
    std::vector<float> shifts;  // for p = 0 .. n (the last one is the break's quad)
  };
  const Case cases[] = {
      {H::Left, 3, {0, 1, 2, 3}},
      {H::Center, 3, {-1, 0, 1, 2}},
      {H::Right, 3, {-2, -1, 0, 1}},
      {H::Center, 2, {-0.5f, 0.5f, 1.5f}},
      {H::Center, 1, {0, 1}},
      {H::Right, 1, {0, 1}},
      {H::Center, 0, {0.5f}},
  };
  for (const auto& c : cases) {
    for (int p = 0; p <= c.n; ++p) {
      EXPECT_FLOAT_EQ(LetterSpacing::Shift(c.alignment, p, c.n), c.shifts[static_cast<std::size_t>(p)])
          << static_cast<int>(c.alignment) << " n=" << c.n << " p=" << p;
    }
  }
}

TEST_F(LetterSpacingTest, OneLineMovesByAnchor) {
  // "abc" at size 10: advance 5 per letter; the quads of the metric between y 0 and 10.
  struct Case {
    TextAnchor anchor;
    // Three letters of advance 5 are 15 wide: the line starts at -50 on the left, at -7.5 when
    // centred, and at 35 when right-aligned so that it ends at 50.
    float left;  // where the line starts before the effect
    std::array<float, 3> moves;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, -50.0f, {0, 10, 20}},   {TextAnchor::MiddleLeft, -50.0f, {0, 10, 20}},
      {TextAnchor::LowerCenter, -7.5f, {-10, 0, 10}}, {TextAnchor::MiddleCenter, -7.5f, {-10, 0, 10}},
      {TextAnchor::UpperRight, 35.0f, {-20, -10, 0}}, {TextAnchor::LowerRight, 35.0f, {-20, -10, 0}},
  };
  for (const auto& c : cases) {
    auto go = Engine::Get().CreateObject("label");
    auto label = go->AddComponent<qz::engine::Text>();
    label->SetText("abc");
    label->SetAlignment(c.anchor);
    auto effect = go->AddComponent<LetterSpacing>();
    effect->Spacing = 10.0f;
    VertexHelper vh;
    AddRow(vh, 3, c.left, 5.0f, 0.0f, 10.0f);
    effect->ModifyMesh(vh);
    for (int q = 0; q < 3; ++q) {
      for (int corner = 0; corner < 4; ++corner) {
        // Corners 1 and 2 are the right side of the quad, one advance further on. Both sides must
        // move by the same amount, or the glyph would be stretched.
        const float edge = c.left + 5.0f * static_cast<float>(q) + (corner == 1 || corner == 2 ? 5.0f : 0.0f);
        EXPECT_FLOAT_EQ(CornerX(vh, q, corner), edge + c.moves[static_cast<std::size_t>(q)])
            << static_cast<int>(c.anchor) << " glyph " << q << " corner " << corner;
      }
    }
    Engine::Get().DestroyImmediate(go);
  }
}

// With spacing 2, "ab" has n = 2 and shifts -0.5, 0.5 and 1.5 for its break, so the quads move by
// -1, 1 and 3. "cde" has n = 3 and moves by -2, 0 and 2. A wrong start for the second line would
// show up in its first quad.
TEST_F(LetterSpacingTest, EachLineSpreadsAboutItsOwnMiddle) {
  // "ab\ncde", spacing 2, centred: quads a b (break) c d e.
  auto go = Engine::Get().CreateObject("label");
  auto label = go->AddComponent<qz::engine::Text>();
  label->SetText("ab\ncde");
  label->SetAlignment(TextAnchor::MiddleCenter);
  auto effect = go->AddComponent<LetterSpacing>();
  effect->Spacing = 2.0f;
  VertexHelper vh;
  AddRow(vh, 3, -5.0f, 5.0f, 0.0f, 10.0f);  // a, b and the break (given a width to see it move)
  AddRow(vh, 3, -7.5f, 5.0f, -10.0f, 0.0f);
  effect->ModifyMesh(vh);
  const float before[] = {-5, 0, 5, -7.5f, -2.5f, 2.5f};
  const float moves[] = {-1, 1, 3, -2, 0, 2};
  for (int q = 0; q < 6; ++q) EXPECT_FLOAT_EQ(CornerX(vh, q, 0), before[q] + moves[q]) << q;
}

TEST_F(LetterSpacingTest, MissingLabelOrShortMesh) {
  auto go = Engine::Get().CreateObject("plain");
  auto effect = go->AddComponent<LetterSpacing>();
  VertexHelper vh;
  AddRow(vh, 2, 0.0f, 5.0f, 0.0f, 10.0f);
  effect->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(CornerX(vh, 1, 0), 5.0f);
  // Exactly one entry is expected, from the call without a label; that call must also leave the
  // mesh as it was.
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].message, "Missing Text component");
  EXPECT_EQ(capture.Entries()[0].type, qz::engine::LogType::Error);

  // Five characters but two quads: the missing ones are skipped.
  auto label = go->AddComponent<qz::engine::Text>();
  label->SetText("abcde");
  effect->Spacing = 3.0f;
  effect->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(CornerX(vh, 1, 0), 5.0f + 3.0f);

  // An empty text and an empty mesh change nothing.
  label->SetText("");
  VertexHelper empty;
  effect->ModifyMesh(empty);
  EXPECT_EQ(empty.currentVertCount(), 0);
  effect->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(CornerX(vh, 1, 0), 8.0f);
}

TEST_F(LetterSpacingTest, DisabledEffectDoesNothing) {
  auto go = Engine::Get().CreateObject("label");
  go->AddComponent<qz::engine::Text>()->SetText("ab");
  auto effect = go->AddComponent<LetterSpacing>();
  effect->Spacing = 4.0f;
  // The label and the mesh are both usable here, so the disabled state is the only thing that can
  // stop the shift.
  effect->SetEnabled(false);
  VertexHelper vh;
  AddRow(vh, 2, 0.0f, 5.0f, 0.0f, 10.0f);
  effect->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(CornerX(vh, 1, 0), 5.0f);
}

}  // namespace
