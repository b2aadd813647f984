// Layout groups, the fitter and the rebuilder as scripts use them.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/ui/ui_script_test_support.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

// Gives each test a 200 by 50 list under a canvas, without any layout component; the test adds the
// group it is about.
class LayoutLuaTest : public testing::UiScriptTest {
 protected:
  void SetUp() override {
    testing::UiScriptTest::SetUp();
    // AddRow stores the transform after adding the LayoutElement, and the tests read the stored
    // values as rectangles.
    Run(R"lua(
      canvasGo = GameObject("Canvas")
      canvasGo:AddComponent("Canvas")
      list = GameObject("List")
      list.transform:SetParent(canvasGo.transform, false)
      list:AddComponent("RectTransform")
      list.transform.sizeDelta = Vector2(200, 50)
      rows = {}
      function AddRow(h)
        local row = GameObject("Row")
        row.transform:SetParent(list.transform, false)
        local le = row:AddComponent("LayoutElement")
        le.preferredHeight = h
        rows[#rows + 1] = row.transform
        return row
      end
    )lua");
  }
};

TEST_F(LayoutLuaTest, AColumnWithPaddingAndAFitterLaidOutAtOnce) {
  // The left padding starts at 4 and is overwritten with 8 through the getter. The expected width
  // is therefore 200 - 8 - 6 = 186; a getter that returned a copy would leave 190.
  Run(R"lua(
    group = list:AddComponent("VerticalLayoutGroup")
    group.padding = RectOffset(4, 6, 10, 20)
    group.padding.left = 8              -- the group's own padding, as in the engine
    group.spacing = 5
    group.childForceExpandHeight = false
    group.childAlignment = TextAnchor.UpperCenter
    fitter = list:AddComponent("ContentSizeFitter")
    fitter.verticalFit = ContentSizeFitter.FitMode.PreferredSize
    AddRow(30); AddRow(40)
    before = list.transform.rect.height
    LayoutRebuilder.ForceRebuildLayoutImmediate(list.transform)
    after = list.transform.rect.height
    second = rows[2].anchoredPosition
    width = rows[2].rect.width
    pref = LayoutUtility.GetPreferredHeight(list.transform)
    pref2 = LayoutUtility.GetPreferredSize(list.transform, 1)
    left = group.padding.left
    mode = fitter.verticalFit == ContentSizeFitter.FitMode.PreferredSize
  )lua");
  EXPECT_FLOAT_EQ(Eval<float>("before"), 50) << "nothing moves before the layout pass";
  // Top padding, first row, spacing, second row and bottom padding make 105, which the fitter
  // writes over the 50.
  EXPECT_FLOAT_EQ(Eval<float>("after"), 10 + 30 + 5 + 40 + 20);
  // Anchored at the top-left corner with the centred pivot: x = 8 + 186 / 2, y = -(10 + 35 + 20).
  EXPECT_FLOAT_EQ(Eval<float>("second.x"), 8 + 93);
  // The 35 is the first row plus the spacing: the second row's top edge lies at 45, and half its
  // height of 40 puts the pivot at 65.
  EXPECT_FLOAT_EQ(Eval<float>("second.y"), -(10 + 35 + 20));
  EXPECT_FLOAT_EQ(Eval<float>("width"), 200 - 14);
  // The named query and the one by axis number have to agree, and both include the padding.
  EXPECT_FLOAT_EQ(Eval<float>("pref"), 105);
  EXPECT_FLOAT_EQ(Eval<float>("pref2"), 105);
  EXPECT_EQ(Eval<int>("left"), 8);
  EXPECT_TRUE(Eval<bool>("mode"));
}

TEST_F(LayoutLuaTest, ARowAndAGridLaidOutAtTheEndOfTheFrame) {
  // The row leaves widths to its children, so each keeps its own 30; the grid's cells get no size
  // here and depend on cellSize.
  Run(R"lua(
    local row = list:AddComponent("HorizontalLayoutGroup")
    row.childControlWidth = false
    row.childForceExpandWidth = false
    row.spacing = 10
    for i = 1, 2 do
      local c = GameObject("C" .. i)
      c.transform:SetParent(list.transform, false)
      c:AddComponent("RectTransform").sizeDelta = Vector2(30, 30)
    end
    grid = GameObject("Grid")
    grid.transform:SetParent(canvasGo.transform, false)
    grid:AddComponent("RectTransform").sizeDelta = Vector2(300, 300)
    local g = grid:AddComponent("GridLayoutGroup")
    g.cellSize = Vector2(50, 60)
    g.constraint = GridLayoutGroup.Constraint.FixedColumnCount
    g.constraintCount = 2
    g.startCorner = GridLayoutGroup.Corner.UpperRight
    for i = 1, 3 do
      local c = GameObject("Cell" .. i)
      c.transform:SetParent(grid.transform, false)
      c:AddComponent("Image")
    end
  )lua");
  // No rebuild is forced in this test: adding the components queued the roots, and the step runs
  // the pass.
  engine.Step(0.1f);
  // The mark is made on the child, and climbs to the list because the list has an active group.
  Run(R"lua(
    -- a script that changes what a group cannot see (a child's size, not controlled) marks it
    list.transform:GetChild(0).sizeDelta = Vector2(50, 30)
    LayoutRebuilder.MarkLayoutForRebuild(list.transform:GetChild(0))
  )lua");
  engine.Step(0.1f);
  Run(R"lua(
    second = list.transform:GetChild(1).anchoredPosition
    cell3 = grid.transform:GetChild(2).anchoredPosition
    cellSize = grid.transform:GetChild(2).sizeDelta
    isGroup = list:GetComponent("LayoutGroup") ~= nil
  )lua");
  // The first child is now 50 wide, so the second starts at 50 + 10 = 60. Without the second
  // layout it would start at 40 and give 55.
  EXPECT_FLOAT_EQ(Eval<float>("second.x"), 60 + 15);
  // Two columns from the upper right: the third cell opens the second row, on the right.
  EXPECT_FLOAT_EQ(Eval<float>("cell3.x"), 50 + 25);
  // One row of 60 lies above, and half the cell's own height reaches its centred pivot.
  EXPECT_FLOAT_EQ(Eval<float>("cell3.y"), -(60 + 30));
  EXPECT_FLOAT_EQ(Eval<float>("cellSize.y"), 60);
  // A lookup by the base class name finds the derived group.
  EXPECT_TRUE(Eval<bool>("isGroup"));
}

TEST_F(LayoutLuaTest, ErrorsAScriptSees) {
  Run("group = list:AddComponent('HorizontalLayoutGroup')");
  EXPECT_NE(ErrorOf("LayoutRebuilder.ForceRebuildLayoutImmediate(nil)").find("ForceRebuildLayoutImmediate"),
            std::string::npos);
  // The nine anchors run from 0 to 8, so 9 is the first value refused.
  EXPECT_NE(ErrorOf("group.childAlignment = 9").find("is not a TextAnchor"), std::string::npos);
  EXPECT_NE(ErrorOf("LayoutUtility.GetMinSize(list.transform, 2)").find("axis must be 0"), std::string::npos);
  Run("group.padding = nil");
  EXPECT_EQ(Eval<int>("group.padding.left"), 0) << "nil gives an empty padding";
}

}  // namespace
}  // namespace qz::engine
