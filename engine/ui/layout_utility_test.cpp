// Which component's layout value counts.
#include "engine/ui/layout_utility.h"

#include <gtest/gtest.h>

#include "engine/ui/layout_test_support.h"
#include "engine/ui/text.h"

namespace qz::engine {
namespace {

class LayoutUtilityTest : public LayoutTest {};

// The steps build on one rectangle, so each expectation depends on the components and values left
// by those before it.
TEST_F(LayoutUtilityTest, HighestPriorityThenLargestValue) {
  RectTransform& r = NewBox("R", 10, 10);
  auto text = r.gameObject()->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("abcdef");  // preferred 60 x 20, priority 0
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 60);
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(r), 0);
  EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(r), 0) << "nothing flexible set: 0";

  // Its -1 values are refused by the pick, so priority 1 does not count yet.
  auto a = r.gameObject()->AddComponent<LayoutElement>();  // priority 1, nothing set
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 60) << "an unset value leaves the lower priority's";
  a->preferred_width = 25;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 25) << "the higher priority wins, though smaller";
  auto b = r.gameObject()->AddComponent<LayoutElement>();
  b->preferred_width = 35;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 35) << "equal priorities: the larger";
  // Leaves a alone at priority 1, so its 25 beats both 60 and 35 at priority 0.
  b->layout_priority = 0;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 25);
  // The pick is still 25; the min then lifts it to 40.
  a->min_width = 40;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 40) << "preferred is at least min";
  // Takes the min of 40 away too. Text's 60 and b's 35 remain at priority 0, and the larger wins.
  a->SetEnabled(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(r), 60) << "disabled ones take no part";
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(r), 20);
  r.gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(r), 0) << "nor do inactive objects";
}

}  // namespace
}  // namespace qz::engine
