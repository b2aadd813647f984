/*
 * Covers Vector4's arithmetic, lengths, interpolation and conversions around one vector of length
 * exactly 5, which keeps the expected values short.
 */
#include "engine/math/vector4.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

TEST(Vector4Test, ArithmeticLengthsAndConversions) {
  const Vector4 v(1, 2, 2, 4);
  // 1 + 4 + 4 + 16 = 25.
  EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
  EXPECT_EQ(v.normalized(), Vector4(0.2f, 0.4f, 0.4f, 0.8f));
  EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).normalized(), Vector4::zero);
  EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::one), 9.0f);
  EXPECT_EQ(Vector4::Lerp(Vector4::zero, v, 0.5f), Vector4(0.5f, 1, 1, 2));
  // t = 4 is clamped to 1 and gives the end point.
  EXPECT_EQ(Vector4::Lerp(Vector4::zero, v, 4.0f), v);
  // A step of 2.5 out of a distance of 5 goes halfway.
  EXPECT_EQ(Vector4::MoveTowards(Vector4::zero, v, 2.5f), Vector4(0.5f, 1, 1, 2));
  EXPECT_EQ(Vector4::Scale(v, {2, 0, 1, 0.5f}), Vector4(2, 0, 2, 2));
  EXPECT_EQ(v - v * 2.0f, -v);
  // Vector2 and Vector3 widen with zeros and narrow by dropping components.
  EXPECT_EQ(Vector4(Vector2(1, 2)), Vector4(1, 2, 0, 0));
  EXPECT_EQ(Vector2(v), Vector2(1, 2));
  EXPECT_TRUE(Near(Vector3(v), {1, 2, 2}));
  // Only w differs, so its offset is the whole length of the difference.
  EXPECT_TRUE(v == Vector4(1, 2, 2, 4 + 0.5e-5f));
  EXPECT_FALSE(v == Vector4(1, 2, 2, 4 + 2e-5f));
}

}  // namespace
}  // namespace qz::engine
