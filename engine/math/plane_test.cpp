/*
 * Checks Plane against hand-worked numbers: distances and sides first, then rays cast from three
 * units above the plane y = 2.
 */
#include "engine/math/plane.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"
#include "engine/math/ray.h"

namespace qz::engine {
namespace {

TEST(PlaneTest, DistancesAndSides) {
  const Plane floor({0, 5, 0}, Vector3(0, 2, 0));  // y = 2, facing up
  EXPECT_TRUE(Near(floor.normal, Vector3::up));
  EXPECT_FLOAT_EQ(floor.distance, -2.0f);
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({7, 5, 1}), 3.0f);
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({0, 0, 0}), -2.0f);
  EXPECT_TRUE(floor.GetSide({0, 3, 0}));
  EXPECT_FALSE(floor.GetSide({0, 1, 0}));
  EXPECT_TRUE(Near(floor.ClosestPointOnPlane({4, 9, 4}), {4, 2, 4}));
  const Plane byPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // Cross((0,0,1), (1,0,0)) = up
  EXPECT_TRUE(Near(byPoints.normal, Vector3::up));
}

TEST(PlaneTest, RaycastHitsOnlyInFront) {
  const Plane floor(Vector3::up, Vector3(0, 2, 0));
  struct Case {
    // Ray normalises the direction, so `enter` is a true length: (3, -4, 0) becomes (0.6, -0.8,
    // 0), and dropping 3 units takes 3 / 0.8 = 3.75.
    Ray ray;
    bool hit;
    float enter;
  } cases[] = {
      {Ray({0, 5, 0}, {0, -10, 0}), true, 3},
      {Ray({0, 5, 0}, {3, -4, 0}), true, 3.75f},  // 3 units down along a 4/5 slope
      {Ray({0, 5, 0}, {0, 1, 0}), false, -3},     // the plane is behind
      {Ray({0, 5, 0}, {1, 0, 0}), false, 0},      // parallel
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a miss that left `enter` unwritten would fail.
    float enter = 99;
    EXPECT_EQ(floor.Raycast(c.ray, enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-5f);
  }
  EXPECT_TRUE(Near(Ray({0, 5, 0}, {3, -4, 0}).GetPoint(3.75f), {2.25f, 2, 0}));
}

}  // namespace
}  // namespace qz::engine
