// Cells of a grid, computed by hand: five 100 x 100 cells in a 300 x 300 group unless a case says
// otherwise.
#include "engine/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/layout_test_support.h"

namespace qz::engine {
namespace {

using G = GridLayoutGroup;

// One grid setup and where its five cells should land. The field count is the constraintCount, not
// the number of cells, and has no effect in the Flexible cases. In at, y grows downwards.
struct GridCase {
  const char* name;
  G::Corner corner;
  G::Axis axis;
  G::Constraint constraint;
  int count;
  Vector2 spacing;
  RectOffset padding;
  TextAnchor alignment;
  std::vector<std::pair<float, float>> at;  // each cell's (x, y) from the top-left corner
};

class GridLayoutGroupTest : public LayoutTest {};

TEST_F(GridLayoutGroupTest, Cells) {
  const auto UL = G::Corner::UpperLeft;
  const auto H = G::Axis::Horizontal;
  const auto Flex = G::Constraint::Flexible;
  // The expected places follow from the used block. Five cells at three a row use 300 x 200, so
  // centring in 300 leaves 50 above; starting at the lower right puts cell 0 in column 2, row 1,
  // at (200, 100). Two fixed rows need 3 columns for five cells, and the axis then decides whether
  // cell 1 lies beside cell 0 or below it.
  const std::vector<GridCase> cases = {
      {"rows of three from the upper left", UL, H, Flex, 2, {}, {}, TextAnchor::UpperLeft,
       {{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}}},
      {"the two used rows centred", UL, H, Flex, 2, {}, {}, TextAnchor::MiddleCenter,
       {{0, 50}, {100, 50}, {200, 50}, {0, 150}, {100, 150}}},
      {"from the lower right", G::Corner::LowerRight, H, Flex, 2, {}, {}, TextAnchor::UpperLeft,
       {{200, 100}, {100, 100}, {0, 100}, {200, 0}, {100, 0}}},
      {"columns first", UL, G::Axis::Vertical, Flex, 2, {}, {}, TextAnchor::UpperLeft,
       {{0, 0}, {0, 100}, {0, 200}, {100, 0}, {100, 100}}},
      // two columns of 100 with 10 between; rows 100 with 20 between; padding 5 left and top.
      {"two fixed columns with spacing and padding", UL, H, G::Constraint::FixedColumnCount, 2, {10, 20},
       {5, 0, 5, 0}, TextAnchor::UpperLeft, {{5, 5}, {115, 5}, {5, 125}, {115, 125}, {5, 245}}},
      {"two fixed rows", UL, H, G::Constraint::FixedRowCount, 2, {}, {}, TextAnchor::UpperLeft,
       {{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}}},
      {"two fixed rows, filled by column", UL, G::Axis::Vertical, G::Constraint::FixedRowCount, 2, {}, {},
       TextAnchor::UpperLeft, {{0, 0}, {0, 100}, {100, 0}, {100, 100}, {200, 0}}},
  };
  for (const GridCase& c : cases) {
    RectTransform& grid = NewBox(c.name, 300, 300);
    auto g = grid.gameObject()->AddComponent<G>();
    g->SetStartCorner(c.corner);
    g->SetStartAxis(c.axis);
    g->SetConstraint(c.constraint);
    g->SetConstraintCount(c.count);
    g->SetSpacing(c.spacing);
    g->SetPadding(std::make_shared<RectOffset>(c.padding));
    g->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> cells;
    // Created at 7 x 9, so a result of 100 x 100 can only come from the grid.
    for (int i = 0; i < 5; ++i) cells.push_back(&NewBox("cell", 7, 9, &grid));
    Frame();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      ExpectBox(Placed(*cells[i]), {c.at[i].first, c.at[i].second, 100, 100}, std::string(c.name) + ": cell " +
                                                                                  std::to_string(i));
    }
    // Takes the finished grid out of the layout before the next case runs its Frame.
    grid.gameObject()->SetActive(false);
  }
}

TEST_F(GridLayoutGroupTest, SizesOfTheGroup) {
  RectTransform& grid = NewBox("Grid", 300, 300);
  auto g = grid.gameObject()->AddComponent<G>();
  for (int i = 0; i < 5; ++i) NewBox("cell", 1, 1, &grid);
  Frame();
  // Flexible: at least one column, ceil(sqrt(5)) = 3 preferred; 2 rows at the width of 300.
  EXPECT_FLOAT_EQ(g->minWidth(), 100);
  EXPECT_FLOAT_EQ(g->preferredWidth(), 300);
  EXPECT_FLOAT_EQ(g->flexibleWidth(), -1);
  EXPECT_FLOAT_EQ(g->minHeight(), 200);
  EXPECT_FLOAT_EQ(g->preferredHeight(), 200);

  // The new settings show in the sizes only after the next Frame has calculated them.
  g->SetConstraint(G::Constraint::FixedColumnCount);
  g->SetConstraintCount(2);
  g->SetSpacing({10, 20});
  g->SetPadding(std::make_shared<RectOffset>(RectOffset{5, 0, 5, 0}));
  Frame();
  // Two columns of 100 + 10, less the gap after the last, plus 5 of padding: 215.
  EXPECT_FLOAT_EQ(g->minWidth(), 5 + 2 * 110 - 10);
  EXPECT_FLOAT_EQ(g->preferredWidth(), 5 + 2 * 110 - 10);
  // 5 / 2 rounds up to 3 rows of 100 + 20, less one gap, plus 5: 345.
  EXPECT_FLOAT_EQ(g->minHeight(), 5 + 3 * 120 - 20) << "three rows for five cells";

  // The setter raises 0 to 1 at once, so no Frame is needed; the divisions by this count rely on
  // it.
  g->SetConstraintCount(0);
  EXPECT_EQ(g->constraintCount(), 1);
}

TEST_F(GridLayoutGroupTest, CellsWithoutSizeFillOneRow) {
  RectTransform& grid = NewBox("Grid", 300, 300);
  auto g = grid.gameObject()->AddComponent<G>();
  // With no spacing either, the step from cell to cell is 0. CellsFitting then returns the int
  // maximum instead of dividing by zero, all three cells share one row, and each offset is 0 times
  // its column, so they all sit at the corner.
  g->SetCellSize({0, 0});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(&NewBox("cell", 5, 5, &grid));
  Frame();
  for (RectTransform* c : cells) ExpectBox(Placed(*c), {0, 0, 0, 0}, "zero-size cell");
}

}  // namespace
}  // namespace qz::engine
