/*
 * Checks how BuildLines counts vertices and characters, and how far TextSpacing then moves the
 * quads of a mesh. The mesh tests lay out rows with AddRow, run ModifyMesh directly and read quad
 * corners back with CornerX. The engine is reset before and after each of them.
 */
#include "ui/text_spacing.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "ui/line.h"
#include "ui/mesh_effect_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::VertexHelper;
using qz::ui::testing::AddRow;
using qz::ui::testing::CornerX;

TEST(Lines, SplitAtLineFeedsWithTheBreakCounted) {
  struct Case {
    const char* text;
    std::vector<std::array<int, 4>> lines;  // start, end, count, characters
  };
  // A character takes six vertices and the end index is inclusive. A line feed adds six vertices
  // to the line it ends but no character, so "ab" with its break has vertices 0 to 17 and 2
  // characters. An empty line ends one before its start, as in 0, -1 or 6, 5.
  const Case cases[] = {
      {"abc", {{0, 17, 18, 3}}},
      {"ab\ncde", {{0, 17, 18, 2}, {18, 35, 18, 3}}},
      {"", {{0, -1, 0, 0}}},
      {"\n", {{0, 5, 6, 0}, {6, 5, 0, 0}}},
      {"一二\n三", {{0, 17, 18, 2}, {18, 23, 6, 1}}},  // characters, not bytes
  };
  for (const auto& c : cases) {
    const auto lines = BuildLines(c.text);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].line.StartVertexIndex(), c.lines[i][0]) << c.text << " line " << i;
      EXPECT_EQ(lines[i].line.EndVertexIndex(), c.lines[i][1]) << c.text << " line " << i;
      EXPECT_EQ(lines[i].line.VertexCount(), c.lines[i][2]) << c.text << " line " << i;
      EXPECT_EQ(lines[i].characters, c.lines[i][3]) << c.text << " line " << i;
    }
  }
}

class TextSpacingTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  qz::engine::LogCapture capture;
};

TEST_F(TextSpacingTest, FirstLetterOfEveryLineStays) {
  auto go = Engine::Get().CreateObject("label");
  go->AddComponent<qz::engine::Text>()->SetText("abc\nabc");
  auto effect = go->AddComponent<TextSpacing>();
  effect->_textSpacing = 5.0f;
  VertexHelper vh;
  AddRow(vh, 4, 0.0f, 5.0f, 0.0f, 10.0f);  // a b c and the break
  AddRow(vh, 3, 0.0f, 5.0f, -10.0f, 0.0f);
  effect->ModifyMesh(vh);
  // The break has a quad of its own and moves like a fourth letter, 3 x 5 = 15; the second line
  // counts from zero again.
  const float moves[] = {0, 5, 10, 15, 0, 5, 10};
  for (int q = 0; q < 7; ++q) {
    // Quads 0 to 3 form the first row and 4 to 6 the second, so q % 4 is the column.
    const float left = 5.0f * static_cast<float>(q % 4);
    EXPECT_FLOAT_EQ(CornerX(vh, q, 0), left + moves[q]) << q;
    EXPECT_FLOAT_EQ(CornerX(vh, q, 2), left + 5.0f + moves[q]) << q;
  }
}

TEST_F(TextSpacingTest, MissingLabelIsLoggedAndTheMeshKept) {
  auto go = Engine::Get().CreateObject("plain");
  auto effect = go->AddComponent<TextSpacing>();
  VertexHelper vh;
  AddRow(vh, 2, 0.0f, 5.0f, 0.0f, 10.0f);
  effect->ModifyMesh(vh);
  // Quad 1 is the first that spacing would move: the default of 1 would take its left edge from 5
  // to 6.
  EXPECT_FLOAT_EQ(CornerX(vh, 1, 0), 5.0f);
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].message, "Missing Text component");
}

}  // namespace
