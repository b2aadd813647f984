// A row of children: sizes and places along the row and across it, each case computed by hand.
#include "engine/ui/horizontal_layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_test_support.h"

namespace qz::engine {
namespace {

// Uncontrolled rows read only min, so their table entries hold 0 for pref and flex.
struct Kid {
  float min, pref, flex;  // a LayoutElement's widths; or, when not controlled, sizeDelta.x = min
};

// One row and what it should become; x and w need an entry for each kid in sibling order, because
// the check loop indexes them by child without comparing lengths.
struct RowCase {
  const char* name;
  float width;
  TextAnchor alignment;
  RectOffset padding;
  float spacing;
  bool control;
  bool expand;
  std::vector<Kid> kids;
  std::vector<float> x;  // expected left edges
  std::vector<float> w;  // expected widths
};

class HorizontalLayoutGroupTest : public LayoutTest {};

// Takes the row through its width ranges: below the total min, between min and preferred, and
// beyond preferred with and without flexible children. Two kids of min 50 and preferred 100 give a
// total min of 100 and a total preferred of 200, so a width of 150 is halfway and gives each 75.
TEST_F(HorizontalLayoutGroupTest, AlongTheRow) {
  const TextAnchor UL = TextAnchor::UpperLeft;
  const TextAnchor MC = TextAnchor::MiddleCenter;
  const TextAnchor UR = TextAnchor::UpperRight;
  const std::vector<RowCase> cases = {
      {"preferred sizes fit, block on the left", 300, UL, {}, 0, true, false, {{50, 100, -1}, {50, 100, -1}},
       {0, 100}, {100, 100}},
      {"block centred when nothing is flexible", 300, MC, {}, 0, true, false, {{50, 100, -1}, {50, 100, -1}},
       {50, 150}, {100, 100}},
      // total preferred 10 + 20 + 100 + 5 + 100 = 235; surplus 65 goes before the block.
      {"block on the right inside padding, with spacing", 300, UR, {10, 20, 0, 0}, 5, true, false,
       {{50, 100, -1}, {50, 100, -1}}, {75, 180}, {100, 100}},
      // halfway between total min 100 and total preferred 200.
      {"between min and preferred: a blend", 150, UL, {}, 0, true, false, {{50, 100, -1}, {50, 100, -1}}, {0, 75},
       {75, 75}},
      {"below min: min sizes, overflowing", 80, UL, {}, 0, true, false, {{50, 100, -1}, {50, 100, -1}}, {0, 50},
       {50, 50}},
      // surplus 100 over flexible 1 + 2.
      {"surplus shared by flexible size", 300, UL, {}, 0, true, false, {{0, 100, 1}, {0, 100, 2}}, {0, 100 + 100.0f / 3},
       {100 + 100.0f / 3, 100 + 200.0f / 3}},
      {"force expand makes every child flexible", 300, MC, {}, 0, true, true, {{50, 100, -1}, {50, 100, -1}},
       {0, 150}, {150, 150}},
      {"not controlled: sizes kept, block aligned", 300, MC, {}, 0, false, false, {{60, 0, 0}, {80, 0, 0}},
       {80, 140}, {60, 80}},
      // cells of 60 + 80 and 80 + 80; each child centred in its cell.
      {"not controlled but expanded: placed in widened cells", 300, MC, {}, 0, false, true, {{60, 0, 0}, {80, 0, 0}},
       {40, 180}, {60, 80}},
      {"no children", 300, UL, {}, 10, true, true, {}, {}, {}},
  };
  for (const RowCase& c : cases) {
    RectTransform& row = NewBox(c.name, c.width, 100);
    auto g = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->SetChildAlignment(c.alignment);
    g->SetPadding(std::make_shared<RectOffset>(c.padding));
    g->SetSpacing(c.spacing);
    g->SetChildControlWidth(c.control);
    g->SetChildForceExpandWidth(c.expand);
    std::vector<RectTransform*> kids;
    for (const Kid& k : c.kids) {
      // Controlled kids carry a LayoutElement for the group to ask; the others are plain boxes
      // whose sizeDelta the group reads and keeps.
      if (c.control) {
        kids.push_back(&RectOf(*NewElement("kid", row, k.min, k.pref, k.flex)));
      } else {
        RectTransform& r = NewBox("kid", k.min, 30, &row);
        kids.push_back(&r);
      }
    }
    Frame();
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const Box b = Placed(*kids[i]);
      EXPECT_NEAR(b.x, c.x[i], 1e-3) << c.name << ": child " << i << " x";
      EXPECT_NEAR(b.w, c.w[i], 1e-3) << c.name << ": child " << i << " width";
      // Both anchors sit at the parent's top left corner, so a placed child's size does not
      // stretch with the parent's.
      EXPECT_EQ(kids[i]->anchorMin(), Vector2(0, 1)) << c.name;
      EXPECT_EQ(kids[i]->anchorMax(), Vector2(0, 1)) << c.name;
    }
    row.gameObject()->SetActive(false);
  }
}

// Along the row the values add up; across it each total takes its own maximum, so the min height
// comes from b (20) and the preferred height from a (40).
TEST_F(HorizontalLayoutGroupTest, TheGroupOffersItsTotals) {
  RectTransform& row = NewBox("Row", 300, 100);
  auto g = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->SetPadding(std::make_shared<RectOffset>(RectOffset{10, 20, 3, 4}));
  g->SetSpacing(5);
  // With expand left on, a's flexible width would be raised to 1 and the total would be 3 instead
  // of 2.
  g->SetChildForceExpandWidth(false);
  g->SetChildForceExpandHeight(false);
  NewElement("a", row, 50, 100, -1, 10, 40, -1);
  NewElement("b", row, 30, 60, 2, 20, 25, 1);
  Frame();
  EXPECT_FLOAT_EQ(g->minWidth(), 30 + 50 + 5 + 30);
  EXPECT_FLOAT_EQ(g->preferredWidth(), 30 + 100 + 5 + 60);
  EXPECT_FLOAT_EQ(g->flexibleWidth(), 2);
  EXPECT_FLOAT_EQ(g->minHeight(), 7 + 20) << "across: the largest child";
  EXPECT_FLOAT_EQ(g->preferredHeight(), 7 + 40);
  EXPECT_FLOAT_EQ(g->flexibleHeight(), 1);
  // Lower than a LayoutElement's default of 1, so values set in one on the same object win over
  // these totals.
  EXPECT_EQ(g->layoutPriority(), 0);
}

struct AcrossCase {
  const char* name;
  TextAnchor alignment;
  bool control;
  bool expand;
  Box want;  // the child's box (x 0, width 50 throughout)
};

// Follows the across branch of SetChildrenAlongAxis. Controlled and in the middle, the child gets
// its preferred 40 and starts at 10 + (90 - 40) / 2 = 35. Uncontrolled and expanded, its cell is
// the whole 90 and the child, 30 high, sits (90 - 30) / 2 = 30 into it, at 40.
TEST_F(HorizontalLayoutGroupTest, AcrossTheRow) {
  // Height 100, padding top 10: 90 inside. Controlled: min 20, preferred 40 high.
  // Not controlled: 30 high.
  const std::vector<AcrossCase> cases = {
      {"controlled: preferred height at the top", TextAnchor::UpperLeft, true, false, {0, 10, 50, 40}},
      {"controlled: preferred height in the middle", TextAnchor::MiddleLeft, true, false, {0, 35, 50, 40}},
      {"controlled: preferred height at the bottom", TextAnchor::LowerLeft, true, false, {0, 60, 50, 40}},
      {"controlled and expanded: the whole inner height", TextAnchor::MiddleLeft, true, true, {0, 10, 50, 90}},
      {"not controlled: kept, in the middle", TextAnchor::MiddleLeft, false, false, {0, 40, 50, 30}},
      {"not controlled, expanded: in the middle of the inner height", TextAnchor::MiddleLeft, false, true,
       {0, 40, 50, 30}},
      {"not controlled, expanded: at the bottom", TextAnchor::LowerLeft, false, true, {0, 70, 50, 30}},
  };
  for (const AcrossCase& c : cases) {
    RectTransform& row = NewBox(c.name, 300, 100);
    auto g = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->SetPadding(std::make_shared<RectOffset>(RectOffset{0, 0, 10, 0}));
    g->SetChildAlignment(c.alignment);
    // The width is settled the same way in each case: min and preferred are both 50 and nothing is
    // flexible, so x stays 0.
    g->SetChildControlWidth(true);
    g->SetChildForceExpandWidth(false);
    g->SetChildControlHeight(c.control);
    g->SetChildForceExpandHeight(c.expand);
    RectTransform& kid = RectOf(*NewElement("kid", row, 50, 50, -1, 20, 40, -1));
    // An uncontrolled height comes from sizeDelta, not from the element's 20 and 40, so it is set
    // by hand; x is carried over unchanged.
    if (!c.control) kid.SetSizeDelta({kid.sizeDelta().x, 30});
    Frame();
    ExpectBox(Placed(kid), c.want, c.name);
    row.gameObject()->SetActive(false);
  }
}

// The row has room for all four children at their preferred 100, so a child's x divided by 100
// tells how many laid-out siblings come before it.
TEST_F(HorizontalLayoutGroupTest, InactiveAndIgnoringChildrenStayOut) {
  RectTransform& row = NewBox("Row", 500, 100);
  auto g = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->SetChildForceExpandWidth(false);
  RectTransform& a = RectOf(*NewElement("a", row, 0, 100, -1));
  RectTransform& hidden = RectOf(*NewElement("hidden", row, 0, 100, -1));
  auto ignoring = NewElement("ignoring", row, 0, 100, -1);
  RectTransform& b = RectOf(*NewElement("b", row, 0, 100, -1));
  hidden.gameObject()->SetActive(false);
  ignoring->ignoreLayout = true;
  // A marker position, so that being placed by the group would show.
  RectOf(*ignoring).SetAnchoredPosition({7, 8});
  Frame();
  EXPECT_FLOAT_EQ(Placed(a).x, 0);
  EXPECT_FLOAT_EQ(Placed(b).x, 100);
  EXPECT_EQ(RectOf(*ignoring).anchoredPosition(), Vector2(7, 8)) << "an ignoring child is left where it was";
  EXPECT_EQ(g->rectChildren().size(), 2u);

  // Showing the hidden one lays the row out again in that frame.
  hidden.gameObject()->SetActive(true);
  // The shown child returns to its sibling place between a and b, not to the end of the row.
  Frame();
  EXPECT_FLOAT_EQ(Placed(hidden).x, 100);
  EXPECT_FLOAT_EQ(Placed(b).x, 200);
  // So does a value written straight into a layout element.
  ignoring->ignoreLayout = false;
  // ignoreLayout is a plain field with no setter to mark the layout; the change is noticed when
  // TakeChange compares it with the last seen values.
  Frame();
  EXPECT_FLOAT_EQ(Placed(RectOf(*ignoring)).x, 200);
  EXPECT_FLOAT_EQ(Placed(b).x, 300);
}

}  // namespace
}  // namespace qz::engine
