/*
 * Checks the placement formulas on a 200 x 100 parent, then the ways a change spreads: to children
 * when the parent's size or pivot changes, to listeners when a size changes, and to rectangles
 * created from scene data or from plain transforms. Expected values are written out by hand
 * instead of being computed with the code under test. They are compared exactly, so the inputs are
 * chosen to give simple results.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

// The shared parent is a root with a centred pivot, so a child with default anchors and pivot has
// its anchor reference at (0, 0), and its local position equals its anchored position.
class RectTransformTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent = &NewRect("Parent");
    parent->SetSizeDelta({200, 100});  // a root: the size is its sizeDelta; rect (-100, -50, 200, 100)
  }
  RectTransform* parent = nullptr;
};

// One row of inputs (anchors, pivot, size delta, anchored position) followed by the values they
// must produce: the local rectangle, the local position and both offsets.
struct Placement {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect rect;
  Vector2 local;
  Vector2 offsetMin, offsetMax;
};

// Parent 200 x 100, pivot in its centre.
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {-10, -5, 20, 10}, {0, 0}, {-10, -5}, {10, 5}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0}, {10, 5}, {-10, -5}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 6}, {0, 0, 30, 40}, {-95, -44}, {5, 6}, {35, 46}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 20}, {0, -10}, {-100, -20, 200, 20}, {0, 40}, {0, -30}, {0, -10}},
    {"lower-right corner", {1, 0}, {1, 0}, {1, 0}, {50, 50}, {-5, 5}, {-50, 0, 50, 50}, {95, -45}, {-55, 5}, {-5, 55}},
};

// The top bar row, traced: the size is (1, 0) * (200, 100) + (0, 20) = (200, 20), and the pivot
// (0.5, 1) puts the rectangle's min at (-100, -20). The anchor reference is -(100, 50) + (100,
// 100) = (0, 50), so the anchored position (0, -10) lands at local (0, 40). The offsets follow as
// (0, -10) - (0, 20) = (0, -30) and (0, -10) + (0, 0) = (0, -10).
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.what);
    RectTransform& r = NewRect("Child", parent);
    r.SetAnchorMin(p.anchorMin);
    r.SetAnchorMax(p.anchorMax);
    r.SetPivot(p.pivot);
    r.SetSizeDelta(p.sizeDelta);
    r.SetAnchoredPosition(p.anchored);
    EXPECT_EQ(r.rect(), p.rect);
    EXPECT_EQ(Vector2(r.localPosition()), p.local);
    EXPECT_EQ(r.anchoredPosition(), p.anchored);
    EXPECT_EQ(r.offsetMin(), p.offsetMin);
    EXPECT_EQ(r.offsetMax(), p.offsetMax);
  }
}

// Starts with offsets (10, 5) and (-10, -5). Moving the lower-left one by (10, 5) takes that much
// off the size delta and shifts the centred pivot by half of it, (5, 2.5), which leaves offsetMax
// unchanged.
TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform& r = NewRect("Child", parent);
  r.SetAnchorMin({0, 0});
  r.SetAnchorMax({1, 1});
  r.SetSizeDelta({-20, -10});
  r.SetOffsetMin({20, 10});
  EXPECT_EQ(r.sizeDelta(), Vector2(-30, -15));
  EXPECT_EQ(r.anchoredPosition(), Vector2(5, 2.5f));
  EXPECT_EQ(r.offsetMax(), Vector2(-10, -5));
  EXPECT_EQ(r.rect(), Rect(-85, -42.5f, 170, 85));
  // The upper-right corner moves by (10, 5), so the size delta returns to (-20, -10) and the size
  // to 180 x 90.
  r.SetOffsetMax({0, 0});
  EXPECT_EQ(r.offsetMin(), Vector2(20, 10));
  EXPECT_EQ(r.rect().size(), Vector2(180, 90));
}

// With both anchors at one point the parent contributes nothing, so the size delta equals the size
// asked for and the other axis keeps its default 100. Stretched anchors contribute the full 200 x
// 100, which leaves 50 - 200 = -150 and 150 - 100 = 50.
TEST_F(RectTransformTest, SizeWithCurrentAnchorsSetsTheSizeDelta) {
  RectTransform& fixed = NewRect("Fixed", parent);
  fixed.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  EXPECT_EQ(fixed.sizeDelta(), Vector2(50, 100));
  RectTransform& stretched = NewRect("Stretched", parent);
  stretched.SetAnchorMin({0, 0});
  stretched.SetAnchorMax({1, 1});
  stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 150);
  EXPECT_EQ(stretched.sizeDelta(), Vector2(-150, 50));
  EXPECT_EQ(stretched.rect().size(), Vector2(50, 150));
}

TEST_F(RectTransformTest, ChildrenFollowTheParentsSizeAndKeepTheirAnchoredPositions) {
  RectTransform& bar = NewRect("Bar", parent);  // the top bar
  bar.SetAnchorMin({0, 1});
  bar.SetAnchorMax({1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 20});
  bar.SetAnchoredPosition({0, -10});
  RectTransform& corner = NewRect("Corner", parent);  // the lower-right corner
  corner.SetAnchorMin({1, 0});
  corner.SetAnchorMax({1, 0});
  corner.SetPivot({1, 0});
  corner.SetSizeDelta({50, 50});
  corner.SetAnchoredPosition({-5, 5});
  RectTransform& inner = NewRect("Inner", &bar);  // fills the bar
  inner.SetAnchorMin({0, 0});
  inner.SetAnchorMax({1, 1});
  inner.SetSizeDelta({0, 0});
  inner.SetAnchoredPosition({0, 0});

  // The parent's upper edge is now at y = 150 and its lower-right corner at (200, -150). Adding
  // the unchanged anchored positions gives 150 - 10 = 140 for the bar and (195, -145) for the
  // corner. The change also has to pass through the bar to reach the inner rectangle, whose width
  // grows with it.
  parent->SetSizeDelta({400, 300});
  EXPECT_EQ(bar.rect(), Rect(-200, -20, 400, 20));
  EXPECT_EQ(Vector2(bar.localPosition()), Vector2(0, 140));
  EXPECT_EQ(bar.anchoredPosition(), Vector2(0, -10));
  EXPECT_EQ(Vector2(corner.localPosition()), Vector2(195, -145));
  EXPECT_EQ(inner.rect(), Rect(-200, -10, 400, 20));
  EXPECT_EQ(Vector2(inner.localPosition()), Vector2(0, -10)) << "the centre of the bar below its top pivot";

  parent->SetPivot({0, 0});  // the parent's rectangle now starts at its origin; children go with it
  // With the pivot at (0, 0) the lower-right corner is at (400, 0), and adding (-5, 5) gives (395,
  // 5).
  EXPECT_EQ(Vector2(corner.localPosition()), Vector2(395, 5));
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-5, 5));
}

// The two-dimensional setter must leave the z set earlier alone, so -7 is still there after x and
// y change.
TEST_F(RectTransformTest, AnchoredPosition3DCarriesTheLocalZ) {
  RectTransform& r = NewRect("Child", parent);
  r.SetAnchoredPosition3D({3, 4, -7});
  EXPECT_EQ(r.localPosition(), Vector3(3, 4, -7));
  r.SetAnchoredPosition({1, 2});
  EXPECT_EQ(r.anchoredPosition3D(), Vector3(1, 2, -7));
}

TEST_F(RectTransformTest, WorldCornersGoBottomLeftTopLeftTopRightBottomRight) {
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  RectTransform& r = NewRect("Child", parent);
  r.SetAnchorMin({0, 0});
  r.SetAnchorMax({0, 0});
  r.SetPivot({0, 0});
  r.SetSizeDelta({30, 40});
  r.SetAnchoredPosition({5, 6});  // local (-95, -44)
  // The pivot is the lower-left corner, so that corner lies at the local position: 10 + 2 * -95 =
  // -180 and 2 * -44 = -88. The parent's scale doubles the 30 x 40 size to 60 x 80, which gives
  // the far edges -120 and -8.
  const auto c = r.GetWorldCorners();
  EXPECT_EQ(c[0], Vector3(-180, -88, 0));
  EXPECT_EQ(c[1], Vector3(-180, -8, 0));
  EXPECT_EQ(c[2], Vector3(-120, -8, 0));
  EXPECT_EQ(c[3], Vector3(-120, -88, 0));
}

// Counts notices; it is added after the rectangles are set up, so the changes made during setup
// are not counted.
class SizeCounter : public Component, public RectSizeListener {
 public:
  void OnRectTransformDimensionsChange() override { ++changes; }
  int changes = 0;
};

TEST_F(RectTransformTest, SizeNoticesGoToRectanglesWhoseSizeChanged) {
  RectTransform& stretched = NewRect("Stretched", parent);
  stretched.SetAnchorMin({0, 0});
  stretched.SetAnchorMax({1, 1});
  stretched.SetSizeDelta({0, 0});
  RectTransform& fixed = NewRect("Fixed", parent);
  auto s = stretched.gameObject()->AddComponent<SizeCounter>();
  auto f = fixed.gameObject()->AddComponent<SizeCounter>();
  parent->SetSizeDelta({300, 100});
  EXPECT_EQ(s->changes, 1);
  EXPECT_EQ(f->changes, 0) << "its size does not depend on the parent's";
  fixed.SetAnchoredPosition({10, 10});
  fixed.SetPivot({0, 0});
  EXPECT_EQ(f->changes, 0) << "moving is no size change";
  fixed.SetSizeDelta({1, 2});
  // Repeating the value leaves the size equal to the last one announced, so the pair of calls
  // counts once.
  fixed.SetSizeDelta({1, 2});
  EXPECT_EQ(f->changes, 1);
  // A new parent of another size.
  RectTransform& other = NewRect("Other");
  other.SetSizeDelta({10, 10});
  // The size goes from 300 x 100 to 10 x 10 through the parent change alone, without a setter call
  // on the rectangle.
  stretched.gameObject()->SetParent(other.gameObject(), false);
  EXPECT_EQ(s->changes, 2);
  EXPECT_EQ(stretched.rect().size(), Vector2(10, 10));
}

TEST_F(RectTransformTest, AChildPlacedBeforeItsParentBecameARectangleKeepsItsPlace) {
  ObjectHandle plain = Engine::Get().CreateObject("Plain");
  ObjectHandle child = Engine::Get().CreateObject("Child");
  child->SetParent(plain, false);
  RectTransform& c = RectTransform::Ensure(*child);
  c.SetAnchorMin({1, 1});
  c.SetAnchorMax({1, 1});
  c.SetAnchoredPosition({-10, -10});
  EXPECT_EQ(Vector2(c.localPosition()), Vector2(-10, -10)) << "a plain parent is a rectangle of no size";
  RectTransform& p = RectTransform::Ensure(*plain);  // 100 x 100 around its pivot
  EXPECT_EQ(c.anchoredPosition(), Vector2(-10, -10));
  // The new parent's upper-right corner is at (50, 50), so the anchored (-10, -10) now means local
  // (40, 40).
  EXPECT_EQ(Vector2(c.localPosition()), Vector2(40, 40));
  EXPECT_EQ(p.rect(), Rect(-50, -50, 100, 100));
}

TEST_F(RectTransformTest, SceneFieldsPlaceTheRectangleAgainstItsParent) {
  Engine::Get().LoadScene(R"js({"objects": [
      {"name": "Box", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}}]},
      {"name": "Corner", "parent": "Box", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [20, 10],
          "anchoredPosition3D": [-5, -5, 3]}}]}]})js",
                          "scene.json");
  auto& corner = static_cast<RectTransform&>(Engine::Get().Find("Corner")->transform());
  // The box's upper-right corner is (100, 50); adding (-5, -5) gives (95, 45), and the z from the
  // file goes straight to the local z.
  EXPECT_EQ(corner.localPosition(), Vector3(95, 45, 3));
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-5, -5));
  EXPECT_EQ(corner.rect(), Rect(-20, -10, 20, 10));
}

// A scene rectangle without an anchored position sits at anchored position 0, wherever its anchors
// and pivot put that; a "transform" position given in the file still places it.
TEST_F(RectTransformTest, SceneRectanglesWithoutAPositionSitAtAnchoredZero) {
  Engine::Get().LoadScene(R"js({"objects": [
      {"name": "Box", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}}]},
      {"name": "Top", "parent": "Box", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 40]}}]},
      {"name": "Band", "parent": "Box", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0.5, 0], "anchorMax": [0.8, 1], "sizeDelta": [0, 0]}}]},
      {"name": "Placed", "parent": "Box", "transform": {"position": [7, 8, 9]},
       "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0]}}]}]})js",
                          "scene.json");
  struct Case {
    const char* name;
    Vector2 anchored;
    Vector3 local;
  };
  // Top's reference is the middle of the box's upper edge, (0, 50). Band's is -100 + 200 * (0.5 +
  // 0.3 * 0.5) = 30 across and 0 up. Placed keeps its local position, and measured from the box's
  // lower-left corner (-100, -50) that reads as (107, 58).
  for (const Case& c : {Case{"Top", {0, 0}, {0, 50, 0}}, Case{"Band", {0, 0}, {30, 0, 0}},
                        Case{"Placed", {107, 58}, {7, 8, 9}}}) {
    auto& rect = static_cast<RectTransform&>(Engine::Get().Find(c.name)->transform());
    EXPECT_EQ(rect.anchoredPosition(), c.anchored) << c.name;
    EXPECT_EQ(rect.localPosition(), c.local) << c.name;
  }
}

}  // namespace
}  // namespace qz::engine
