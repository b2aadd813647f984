// The layout pass: which trees it lays out, in which order, and when.
#include "engine/ui/layout_rebuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_test_support.h"
#include "engine/ui/vertical_layout_group.h"

namespace qz::engine {
namespace {

// Shared by both probe classes and by all tests in the process. Entries keep call order, so
// comparing the whole vector checks the order of the pass as well as its extent.
std::vector<std::string> journal;

// Records every call of the layout pass, by object name.
class Probe : public Component, public LayoutValues, public LayoutGroupController {
 public:
  void CalculateLayoutInputHorizontal() override { Note("calcH"); }
  void CalculateLayoutInputVertical() override { Note("calcV"); }
  void SetLayoutHorizontal() override {
    Note("setH");
    // Thrown after the note, so the journal still shows the call that failed.
    if (throws) throw std::runtime_error("probe failed");
  }
  void SetLayoutVertical() override { Note("setV"); }
  bool throws = false;

 private:
  void Note(const char* what) { journal.push_back(std::string(what) + " " + gameObject()->name()); }
};

// Offers no LayoutValues, so it adds no calc entries. Its own prefix tells it apart from a Probe
// on the same object.
class SelfProbe : public Component, public LayoutSelfController {
 public:
  void SetLayoutHorizontal() override { journal.push_back("selfH " + gameObject()->name()); }
  void SetLayoutVertical() override { journal.push_back("selfV " + gameObject()->name()); }
};

// Reads a child's place during the frame.
class Watcher : public Component {
 public:
  // Must be set before the first Frame(), since both updates dereference it.
  RectTransform* target = nullptr;
  // Copied by value, because the layout pass may move the target later in the same frame.
  void Update() override { inUpdate = target->anchoredPosition(); }
  void LateUpdate() override { inLateUpdate = target->anchoredPosition(); }
  Vector2 inUpdate, inLateUpdate;
};

class LayoutRebuilderTest : public LayoutTest {
 protected:
  void SetUp() override {
    // The base goes first: it makes the canvas that NewBox uses when no parent is given.
    LayoutTest::SetUp();
    journal.clear();
  }
  Handle<Probe> ProbeOn(const char* name, RectTransform* parent) {
    return NewBox(name, 10, 10, parent).gameObject()->AddComponent<Probe>();
  }
};

TEST_F(LayoutRebuilderTest, HorizontalThenVerticalChildrenFirstThenParentsFirst) {
  auto root = ProbeOn("root", nullptr);
  auto mid = ProbeOn("mid", &RectOf(*root));
  auto leaf = ProbeOn("leaf", &RectOf(*mid));
  RectOf(*mid).gameObject()->AddComponent<SelfProbe>();
  // Runs off any work left from building the tree, so that the journal then holds only what the
  // leaf's mark causes.
  Frame();
  journal.clear();
  LayoutRebuilder::MarkLayoutForRebuild(RectOf(*leaf));
  Frame();
  // Both axes run in full one after the other, widths first. Calc calls climb from leaf to root,
  // so a parent can sum up its children; set calls descend, so a child is placed in a parent
  // already sized. On mid, SelfProbe was added after Probe and still comes first: self controllers
  // run before the object's other controllers.
  const std::vector<std::string> want = {
      "calcH leaf", "calcH mid",  "calcH root", "setH root",  "selfH mid", "setH mid",  "setH leaf",
      "calcV leaf", "calcV mid",  "calcV root", "setV root",  "selfV mid", "setV mid",  "setV leaf"};
  EXPECT_EQ(journal, want) << "the leaf's mark lays out the whole tree from the topmost group";
  journal.clear();
  Frame();
  EXPECT_TRUE(journal.empty()) << "an idle frame lays out nothing";
}

TEST_F(LayoutRebuilderTest, WhatAMarkQueues) {
  auto root = ProbeOn("root", nullptr);
  RectTransform& plain = NewBox("plain", 10, 10, &RectOf(*root));
  RectTransform& below = NewBox("below", 10, 10, &plain);  // under an object without a group
  auto inner = ProbeOn("inner", &plain);
  journal.clear();

  LayoutRebuilder::MarkLayoutForRebuild(below);
  Frame();
  EXPECT_TRUE(journal.empty()) << "no controller on it and no group above it: nothing to lay out";

  // Root is a group too, but plain lies between and has none, so the climb stops at inner and root
  // records nothing.
  LayoutRebuilder::MarkLayoutForRebuild(RectOf(*inner));
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"calcH inner", "setH inner", "calcV inner", "setV inner"}))
      << "a tree ends at an object without a group";

  journal.clear();
  RectOf(*root).gameObject()->GetComponent<Probe>()->SetEnabled(false);
  journal.clear();
  // Plain is a direct child of root, so this mark would reach root's group if the probe were
  // enabled.
  LayoutRebuilder::MarkLayoutForRebuild(plain);
  Frame();
  EXPECT_TRUE(journal.empty()) << "a disabled group leads nowhere";

  LayoutRebuilder::MarkLayoutForRebuild(RectOf(*inner));
  LayoutRebuilder::MarkLayoutForRebuild(RectOf(*inner));
  Frame();
  // One pass over a lone probe writes four entries: calcH, setH, calcV, setV. Two passes would
  // write eight.
  EXPECT_EQ(journal.size(), 4u) << "queued once however often marked";
}

TEST_F(LayoutRebuilderTest, ShallowRootsFirstAndAThrowingOneIsLogged) {
  // Holder has no group, so deep is the root of its own tree, one level further down than shallow.
  auto deep = ProbeOn("deep", &NewBox("holder", 10, 10));
  auto shallow = ProbeOn("shallow", nullptr);
  deep->throws = true;
  journal.clear();
  LogCapture capture;
  // Deep is marked first on purpose: the order found in the journal then comes from depth, not
  // from the order of marking.
  LayoutRebuilder::MarkLayoutForRebuild(RectOf(*deep));
  LayoutRebuilder::MarkLayoutForRebuild(RectOf(*shallow));
  Frame();
  // Stops the test before a short journal is indexed. Shallow fills entries 0 to 3, so deep starts
  // at 4.
  ASSERT_GE(journal.size(), 5u);
  EXPECT_EQ(journal[0], "calcH shallow");
  EXPECT_EQ(journal[4], "calcH deep");
  EXPECT_EQ(journal.back(), "setH deep") << "its layout stops where it threw";
  // The exception is caught inside the pass and logged once; it does not escape from Frame().
  EXPECT_EQ(capture.Count(LogType::Exception), 1u);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "probe failed"));
}

TEST_F(LayoutRebuilderTest, LayoutWaitsForTheCanvasPhase) {
  RectTransform& row = NewBox("Row", 300, 100);
  row.gameObject()->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
  RectTransform& a = RectOf(*NewElement("a", row, -1, 100, -1));
  auto w = NewBox("Watcher", 1, 1).gameObject()->AddComponent<Watcher>();
  w->target = &a;
  // Lays out the row with a alone, so the next frame has only the arrival of b to deal with.
  Frame();
  RectTransform& b = RectOf(*NewElement("b", row, -1, 100, -1));
  w->target = &b;
  // Taken before any layout has seen b, as the value both updates must still find.
  const Vector2 before = b.anchoredPosition();
  Frame();
  EXPECT_EQ(w->inUpdate, before) << "updates see the rectangle as it was made";
  EXPECT_EQ(w->inLateUpdate, before) << "late updates too";
  // The first child fills 0 to 100, so b starts at 100.
  EXPECT_FLOAT_EQ(Placed(b).x, 100) << "placed by the end of the frame";
}

TEST_F(LayoutRebuilderTest, ForcedRebuildsLayOutAtOnce) {
  RectTransform& col = NewBox("Col", 100, 300);
  col.gameObject()->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  RectTransform& a = RectOf(*NewElement("a", col, -1, -1, -1, -1, 40, -1));
  RectTransform& b = RectOf(*NewElement("b", col, -1, -1, -1, -1, 40, -1));
  // No Frame() runs in this test, so the placement checked next can only come from this call.
  LayoutRebuilder::ForceRebuildLayoutImmediate(col);
  EXPECT_FLOAT_EQ(Placed(b).y, 40);
  EXPECT_FALSE(LayoutRebuilder::IsRebuildingLayout());

  // With a 60 high instead of 40, b has to move down from 40 to 60.
  a.GetComponent<LayoutElement>()->preferred_height = 60;
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(Placed(b).y, 60) << "a forced canvas update runs the layout pass";
}

TEST_F(LayoutRebuilderTest, NestedGroupsUseTheInnerTotals) {
  // A column whose child is a row of two (50 and 70 wide, 10 apart): the row's preferred width
  // 130 is known before the column sizes it, and the row places its children in that width.
  RectTransform& col = NewBox("Col", 400, 400);
  auto cg = col.gameObject()->AddComponent<VerticalLayoutGroup>();
  cg->SetChildForceExpandWidth(false);
  cg->SetChildForceExpandHeight(false);
  cg->SetChildAlignment(TextAnchor::UpperCenter);
  // The starting 10 x 10 differs from the expected 130 x 35, so the check fails if the column
  // never sizes the row.
  RectTransform& row = NewBox("Row", 10, 10, &col);
  auto rg = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
  rg->SetSpacing(10);
  rg->SetChildForceExpandWidth(false);
  rg->SetChildForceExpandHeight(false);
  RectTransform& a = RectOf(*NewElement("a", row, -1, 50, -1, -1, 20, -1));
  RectTransform& b = RectOf(*NewElement("b", row, -1, 70, -1, -1, 35, -1));
  Frame();
  // Centred: (400 - 130) / 2 = 135. The height is the taller child's, 35.
  ExpectBox(Placed(row), {135, 0, 130, 35}, "row in the column");
  ExpectBox(Placed(a), {0, 0, 50, 20}, "a");
  // Past a and the spacing: 50 + 10 = 60.
  ExpectBox(Placed(b), {60, 0, 70, 35}, "b");
}

TEST_F(LayoutRebuilderTest, ASettledFitterOnAGroupGoesIdle) {
  RectTransform& content = NewBox("Content", 100, 100);
  content.gameObject()->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  content.gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  NewElement("a", content, -1, -1, -1, -1, 40, -1);
  // Sits inside the content's tree, so any further layout of it would leave entries. Its default
  // preferred height of 0 adds nothing to the column's 40.
  ProbeOn("probe", &content);
  // Gives the fitter's resize from 100 to 40, and any layout that follows from it, time to settle.
  for (int i = 0; i < 3; ++i) Frame();
  journal.clear();
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_FLOAT_EQ(content.rect().height, 40);
}

}  // namespace
}  // namespace qz::engine
