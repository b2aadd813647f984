/*
 * Checks Vector2 arithmetic and helpers on values worked out by hand; EXPECT_EQ on vectors uses
 * the approximate `==`, so rounding below 1e-5 passes.
 */
#include "engine/math/vector2.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

TEST(Vector2Test, ComponentWiseProductsAndHelpers) {
  EXPECT_EQ(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15));
  EXPECT_EQ(Vector2(8, 15) / Vector2(4, 5), Vector2(2, 3));
  EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4) * 2.0f, Vector2(7, 10));
  EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5.0f);
  EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
  EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
  EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
  // t = 1.5 is clamped to 1, which gives the end point and not (15, 30).
  EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 1.5f), Vector2(10, 20));
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 3), Vector2(0, 3));
  EXPECT_EQ(Vector2::ClampMagnitude({0, 10}, 2), Vector2(0, 2));
  EXPECT_TRUE(Vector2(1, 1) == Vector2(1 + 0.5e-5f, 1));
  // These two offsets bracket the 1e-5 limit.
  EXPECT_FALSE(Vector2(1, 1) == Vector2(1 + 2e-5f, 1));
}

}  // namespace
}  // namespace qz::engine
