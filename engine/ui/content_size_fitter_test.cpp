// The fitter sizes its own rectangle from the layout values of its object.
#include "engine/ui/content_size_fitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_test_support.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace qz::engine {
namespace {

using Fit = ContentSizeFitter::FitMode;

class ContentSizeFitterTest : public LayoutTest {};

struct FitCase {
  const char* name;
  Fit horizontal, vertical;
  Vector2 size;  // after one frame; the rectangle starts at 200 x 200
};

TEST_F(ContentSizeFitterTest, OnAColumnOfChildren) {
  // Three children min 10 / preferred 30 high and 40 / 70 wide; padding 5 all round, spacing 10.
  // Heights: min 10 + 30 + 20 = 60, preferred 10 + 90 + 20 = 120; widths: min 50, preferred 80.
  const std::vector<FitCase> cases = {
      {"preferred height", Fit::Unconstrained, Fit::PreferredSize, {200, 120}},
      {"min height", Fit::Unconstrained, Fit::MinSize, {200, 60}},
      {"preferred width", Fit::PreferredSize, Fit::Unconstrained, {80, 200}},
      {"both", Fit::MinSize, Fit::PreferredSize, {50, 120}},
      {"unconstrained", Fit::Unconstrained, Fit::Unconstrained, {200, 200}},
  };
  // Each case has a box of its own and hides it at the end, so the next case runs without it
  // active.
  for (const FitCase& c : cases) {
    RectTransform& content = NewBox(c.name, 200, 200);
    auto g = content.gameObject()->AddComponent<VerticalLayoutGroup>();
    g->SetPadding(std::make_shared<RectOffset>(RectOffset{5, 5, 5, 5}));
    g->SetSpacing(10);
    g->SetChildForceExpandHeight(false);
    auto f = content.gameObject()->AddComponent<ContentSizeFitter>();
    f->SetHorizontalFit(c.horizontal);
    f->SetVerticalFit(c.vertical);
    // Each row gets its widths first (40 min, 70 preferred), then its heights (10 min, 30
    // preferred).
    for (int i = 0; i < 3; ++i) NewElement("row", content, 40, 70, -1, 10, 30, -1);
    Frame();
    EXPECT_EQ(content.rect().size(), c.size) << c.name;
    content.gameObject()->SetActive(false);
  }
}

TEST_F(ContentSizeFitterTest, ChildrenArePlacedInTheFittedSizeAndFollowChanges) {
  RectTransform& content = NewBox("Content", 200, 10);
  // A pivot on the top edge keeps the top in place while the height goes from 10 to 90.
  content.SetPivot({0.5f, 1});
  auto g = content.gameObject()->AddComponent<VerticalLayoutGroup>();
  g->SetChildForceExpandHeight(false);
  content.gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(Fit::PreferredSize);
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(&RectOf(*NewElement("row", content, -1, -1, -1, -1, 30, -1)));
  Frame();
  // Three rows of 30 with no spacing set make 90, so the last one starts at 60; the width stays
  // 200 because only the vertical fit is on.
  EXPECT_FLOAT_EQ(content.rect().height, 90);
  ExpectBox(Placed(*rows[2]), {0, 60, 200, 30}, "last row, in the same pass as the fit");

  // A fourth row: laid out in the frame it appears.
  rows.push_back(&RectOf(*NewElement("row", content, -1, -1, -1, -1, 30, -1)));
  // Adding the child has to queue the layout by itself: nothing here touches the fitter, and 4 x
  // 30 = 120 is expected after one frame.
  Frame();
  EXPECT_FLOAT_EQ(content.rect().height, 120);
  ExpectBox(Placed(*rows[3]), {0, 90, 200, 30}, "new row");
  // A hidden row gives its room back.
  rows[0]->gameObject()->SetActive(false);
  // Hiding a row leaves three of the four, 3 x 30 = 90, and the second row moves up to 0.
  Frame();
  EXPECT_FLOAT_EQ(content.rect().height, 90);
  ExpectBox(Placed(*rows[1]), {0, 0, 200, 30}, "first shown row");
}

TEST_F(ContentSizeFitterTest, WithoutLayoutValuesThePreferredSizeIsZero) {
  // Nothing on the object offers a size: the fit takes 0, whatever the children are.
  RectTransform& content = NewBox("Content", 200, 500);
  // The child's 100 x 100 does not count, because the content has no layout group to pass its
  // children's sizes on.
  NewBox("child", 100, 100, &content);
  content.gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(Fit::PreferredSize);
  // Setting the mode only queues the rectangle, so the old height still reads back here.
  EXPECT_FLOAT_EQ(content.rect().height, 500) << "nothing before the layout pass";
  Frame();
  EXPECT_FLOAT_EQ(content.rect().height, 0);
  // The horizontal fit was left Unconstrained, so the width is untouched.
  EXPECT_FLOAT_EQ(content.rect().width, 200);
}

TEST_F(ContentSizeFitterTest, FitsAText) {
  RectTransform& label = NewBox("Label", 10, 10);
  auto t = label.gameObject()->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("abcd");
  auto f = label.gameObject()->AddComponent<ContentSizeFitter>();
  f->SetHorizontalFit(Fit::PreferredSize);
  f->SetVerticalFit(Fit::PreferredSize);
  Frame();
  EXPECT_EQ(label.rect().size(), Vector2(40, 20)) << "four advances of 10, one line of 20";
  t->SetText("ab\ncdef");
  Frame();
  // The longer line, cdef, gives 4 x 10 = 40 across, and two lines of 20 give 40 down.
  EXPECT_EQ(label.rect().size(), Vector2(40, 40));
  // PreferredSize is 2, so 3 is the first value past the range that SetFit accepts.
  EXPECT_THROW(f->SetVerticalFit(static_cast<Fit>(3)), std::invalid_argument);
}

TEST_F(ContentSizeFitterTest, StretchedAnchorsKeepTheirMeaning) {
  RectTransform& parent = NewBox("Parent", 300, 300);
  RectTransform& content = NewBox("Content", 0, 0, &parent);
  // The anchors span the parent's full 300 in width and nothing in height.
  content.SetAnchorMin({0, 0});
  content.SetAnchorMax({1, 0});
  content.gameObject()->AddComponent<LayoutElement>()->preferred_height = 50;
  content.GetComponent<LayoutElement>()->preferred_width = 120;
  auto f = content.gameObject()->AddComponent<ContentSizeFitter>();
  f->SetHorizontalFit(Fit::PreferredSize);
  f->SetVerticalFit(Fit::PreferredSize);
  Frame();
  EXPECT_EQ(content.rect().size(), Vector2(120, 50));
  // The size is the anchor span plus sizeDelta: 300 - 180 = 120 across, 0 + 50 = 50 down.
  EXPECT_EQ(content.sizeDelta(), Vector2(120 - 300, 50)) << "the size is set with the current anchors";
}

}  // namespace
}  // namespace qz::engine
