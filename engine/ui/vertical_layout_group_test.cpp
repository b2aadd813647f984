// A column of children, computed by hand: the vertical axis runs down from the top edge.
#include "engine/ui/vertical_layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_test_support.h"

namespace qz::engine {
namespace {

class VerticalLayoutGroupTest : public LayoutTest {};

struct ColumnCase {
  const char* name;
  TextAnchor alignment;
  bool expandHeight;
  Box first, second;
};

TEST_F(VerticalLayoutGroupTest, Column) {
  // 300 x 200, padding top 5, spacing 10; children 30 and 50 high (preferred), widths expanded.
  // Total preferred height 5 + 30 + 10 + 50 = 95.
  const std::vector<ColumnCase> cases = {
      {"from the top", TextAnchor::UpperCenter, false, {0, 5, 300, 30}, {0, 45, 300, 50}},
      {"centred: half the 105 left over above", TextAnchor::MiddleCenter, false, {0, 57.5f, 300, 30},
       {0, 97.5f, 300, 50}},
      {"at the bottom", TextAnchor::LowerCenter, false, {0, 110, 300, 30}, {0, 150, 300, 50}},
      {"expanded: the 105 shared equally", TextAnchor::LowerCenter, true, {0, 5, 300, 82.5f}, {0, 97.5f, 300, 102.5f}},
  };
  for (const ColumnCase& c : cases) {
    RectTransform& col = NewBox(c.name, 300, 200);
    auto g = col.gameObject()->AddComponent<VerticalLayoutGroup>();
    g->SetPadding(std::make_shared<RectOffset>(RectOffset{0, 0, 5, 0}));
    g->SetSpacing(10);
    g->SetChildAlignment(c.alignment);
    g->SetChildForceExpandHeight(c.expandHeight);
    RectTransform& a = RectOf(*NewElement("a", col, -1, -1, -1, 10, 30, -1));
    RectTransform& b = RectOf(*NewElement("b", col, -1, -1, -1, 10, 50, -1));
    Frame();
    ExpectBox(Placed(a), c.first, std::string(c.name) + ": first");
    ExpectBox(Placed(b), c.second, std::string(c.name) + ": second");
    EXPECT_FLOAT_EQ(g->preferredHeight(), 95) << c.name;
    EXPECT_FLOAT_EQ(g->minHeight(), 5 + 10 + 10 + 10) << c.name;
    col.gameObject()->SetActive(false);
  }
}

TEST_F(VerticalLayoutGroupTest, PivotsAndReorderedChildren) {
  RectTransform& col = NewBox("Col", 100, 200);
  auto g = col.gameObject()->AddComponent<VerticalLayoutGroup>();
  g->SetChildForceExpandHeight(false);
  RectTransform& a = RectOf(*NewElement("a", col, -1, -1, -1, -1, 40, -1));
  RectTransform& b = RectOf(*NewElement("b", col, -1, -1, -1, -1, 60, -1));
  a.SetPivot({0, 0});
  b.SetPivot({1, 1});
  Frame();
  // Anchored at the top-left corner, each measured from its own pivot.
  EXPECT_EQ(a.anchoredPosition(), Vector2(0, -40));
  EXPECT_EQ(b.anchoredPosition(), Vector2(100, -40));
  ExpectBox(Placed(b), {0, 40, 100, 60}, "b");

  // Reordering the siblings lays the column out again.
  b.SetAsFirstSibling();
  Frame();
  ExpectBox(Placed(b), {0, 0, 100, 60}, "b first");
  ExpectBox(Placed(a), {0, 60, 100, 40}, "a second");
}

}  // namespace
}  // namespace qz::engine
