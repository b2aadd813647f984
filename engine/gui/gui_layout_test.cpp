#include "engine/gui/gui_layout.h"

#include <gtest/gtest.h>

#include "engine/gui/gui_test_support.h"

namespace qz::engine::gui {
namespace {

TEST(GuiLayoutTreeTest, ExpandingEntriesShareWhatIsLeft) {
  struct Case {
    const char* name;
    bool expandA, expandB;
    Rect a, b;
  };
  // A horizontal row 200 wide holding a 20-wide and a 40-wide control, 4 apart: 136 left over.
  const Case cases[] = {
      {"both", true, true, Rect(0, 0, 88, 10), Rect(92, 0, 108, 10)},
      {"first", true, false, Rect(0, 0, 156, 10), Rect(160, 0, 40, 10)},
      {"none", false, false, Rect(0, 0, 20, 10), Rect(24, 0, 40, 10)},
  };
  for (const Case& c : cases) {
    GuiLayoutTree t;
    t.BeginRoot(Rect(0, 0, 200, 100));
    t.BeginGroup(true);
    t.AddControl({20, 10}, c.expandA, false);
    t.AddControl({40, 10}, c.expandB, false);
    t.EndGroup();
    t.Arrange();
    t.EnterGroup();
    EXPECT_EQ(t.NextControl(), c.a) << c.name;
    EXPECT_EQ(t.NextControl(), c.b) << c.name;
    t.LeaveGroup();
  }
}

TEST(GuiLayoutTreeTest, VerticalStackAndScrollContentInItsOwnCoordinates) {
  GuiLayoutTree t;
  t.BeginRoot(Rect(10, 20, 100, 100));
  t.AddControl({30, 10}, false, false);
  t.BeginScroll();
  for (int i = 0; i < 10; ++i) t.AddControl({50, 18}, true, false);
  t.EndGroup();
  t.AddControl({30, 10}, true, false);
  t.Arrange();
  EXPECT_EQ(t.NextControl(), Rect(10, 20, 30, 10));
  const GuiLayoutTree::ScrollSlot s = t.EnterScroll();
  // 100 high less the two 10-high controls and two gaps: 72 for the view.
  EXPECT_EQ(s.view, Rect(10, 34, 100, 72));
  EXPECT_EQ(s.content, Vector2(50, 10 * 18 + 9 * 4));
  EXPECT_EQ(t.NextControl(), Rect(0, 0, 100, 18));
  EXPECT_EQ(t.NextControl(), Rect(0, 22, 100, 18));
  t.LeaveGroup();
  EXPECT_EQ(t.NextControl(), Rect(10, 110, 100, 10));
}

TEST(GuiLayoutTreeTest, MismatchedPassesGetEmptyRects) {
  GuiLayoutTree t;
  t.BeginRoot(Rect(0, 0, 100, 100));
  t.AddControl({10, 10}, false, false);
  t.Arrange();
  t.EnterGroup();  // the entry is a control, not a group
  EXPECT_EQ(t.NextControl(), Rect());
  t.LeaveGroup();
  EXPECT_EQ(t.EnterScroll().view, Rect());  // not a scroll view either: consumed, empty
  t.LeaveGroup();
  EXPECT_EQ(t.NextControl(), Rect());  // nothing left
  t.LeaveGroup();                      // never pops the root
  GuiLayoutTree never;
  EXPECT_EQ(never.NextControl(), Rect());
}

}  // namespace
}  // namespace qz::engine::gui
