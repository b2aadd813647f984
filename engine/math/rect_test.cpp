/*
 * Pins down the edge arithmetic of Rect, its half-open containment and its overlap rule, with
 * small whole numbers that floats hold exactly, so results can be compared with `==`.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

TEST(RectTest, EdgesCentreAndSize) {
  Rect r(1, 2, 10, 4);
  EXPECT_EQ(r.xMin(), 1.0f);
  EXPECT_EQ(r.xMax(), 11.0f);
  EXPECT_EQ(r.yMax(), 6.0f);
  EXPECT_EQ(r.center(), Vector2(6, 4));
  EXPECT_EQ(r.size(), Vector2(10, 4));
  // xMax is 1 + 10 = 11 before the call, so the width becomes 11 - 3 = 8.
  r.SetXMin(3);  // the right edge stays
  EXPECT_EQ(r, Rect(3, 2, 8, 4));
  r.SetYMax(10);  // the bottom edge stays
  EXPECT_EQ(r, Rect(3, 2, 8, 8));
  r.SetCenter({0, 0});
  EXPECT_EQ(r, Rect(-4, -4, 8, 8));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

TEST(RectTest, ContainsTheLowEdgesButNotTheHighOnes) {
  const Rect r(0, 0, 10, 5);
  struct Case {
    Vector2 p;
    bool in;
  } cases[] = {
      {{0, 0}, true}, {{9.99f, 4.99f}, true}, {{10, 2}, false}, {{5, 5}, false}, {{-0.01f, 2}, false}, {{5, 2.5f}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.in) << c.p;
  // Here xMin is 10 and xMax is 0, so no x passes the plain test; only the mirrored one can
  // succeed.
  const Rect inverted(10, 5, -10, -5);
  EXPECT_FALSE(inverted.Contains(Vector3(5, 2, 0)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
  EXPECT_TRUE(r.Contains(Vector3(5, 2, 99)));  // z does not count
}

TEST(RectTest, Overlaps) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching edges share no area
  EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
}

}  // namespace
}  // namespace qz::engine
