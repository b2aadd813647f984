/*
 * Exercises Vector3's comparison, arithmetic, interpolation, angles, conversions and indexing,
 * with tables where several inputs share one check. Expected values are short sums that can be
 * redone by hand. Vector4 is included because the conversions between the vector types are checked
 * here too.
 */
#include "engine/math/vector3.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/math_test_support.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"

namespace qz::engine {
namespace {

// The offsets sit close to the limit on both sides. They survive in a float, since neighbouring
// floats near 3 are about 2.4e-7 apart, far finer than 1e-5.
TEST(Vector3Test, EqualityToleratesADifferenceShorterThan1e5) {
  struct Case {
    Vector3 b;
    bool equal;
  } cases[] = {
      {{1.0f, 2.0f, 3.0f}, true},
      {{1.0f, 2.0f, 3.0f + 0.8e-5f}, true},
      {{1.0f, 2.0f, 3.0f + 2e-5f}, false},
      // 0.7e-5 on two axes is about 0.99e-5 long: still equal; on three it is 1.2e-5: not.
      {{1.0f + 0.7e-5f, 2.0f + 0.7e-5f, 3.0f}, true},
      {{1.0f + 0.7e-5f, 2.0f + 0.7e-5f, 3.0f + 0.7e-5f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Vector3(1, 2, 3) == c.b, c.equal) << c.b;
    // Vector3 declares no `!=`; the language derives it from `==`, so the two must give opposite
    // answers for each case.
    EXPECT_EQ(Vector3(1, 2, 3) != c.b, !c.equal) << c.b;
  }
}

TEST(Vector3Test, ArithmeticAndProducts) {
  const Vector3 a(1, 2, 3), b(4, -5, 6);
  EXPECT_TRUE(Near(a + b, {5, -3, 9}));
  EXPECT_TRUE(Near(a - b, {-3, 7, -3}));
  EXPECT_TRUE(Near(-a, {-1, -2, -3}));
  EXPECT_TRUE(Near(a * 2.0f, {2, 4, 6}));
  EXPECT_TRUE(Near(2.0f * a, {2, 4, 6}));
  EXPECT_TRUE(Near(a / 2.0f, {0.5f, 1, 1.5f}));
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 4 - 10 + 18);
  // Left-handed axes keep the usual cross product: right x up = forward.
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
  // Works out to (27, 6, -13); swapping the operands would flip all three signs.
  EXPECT_TRUE(Near(Vector3::Cross(a, b), {2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4}));
  EXPECT_TRUE(Near(Vector3::Scale(a, b), {4, -10, 18}));
  EXPECT_TRUE(Near(Vector3::Max(a, b), {4, 2, 6}));
  EXPECT_TRUE(Near(Vector3::Min(a, b), {1, -5, 3}));
}

TEST(Vector3Test, LengthsAndNormalisation) {
  const Vector3 v(3, 4, 12);
  // 9 + 16 + 144 = 169, whose root is exactly 13.
  EXPECT_FLOAT_EQ(v.magnitude(), 13.0f);
  EXPECT_FLOAT_EQ(v.sqrMagnitude(), 169.0f);
  EXPECT_TRUE(Near(v.normalized(), {3.0f / 13, 4.0f / 13, 12.0f / 13}));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  // Too short to have a direction: zero, not a division by (almost) zero.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
  Vector3 w(0, 0, 5);
  w.Normalize();
  EXPECT_TRUE(Near(w, Vector3::forward));
}

TEST(Vector3Test, Interpolation) {
  struct Case {
    float t;
    Vector3 clamped, unclamped;
  } cases[] = {
      {0.25f, {1.5f, 0, 0}, {1.5f, 0, 0}},
      {-1.0f, {1, 0, 0}, {-1, 0, 0}},
      {2.0f, {3, 0, 0}, {5, 0, 0}},
  };
  // From x = 1 to x = 3, t = -1 gives 1 + 2 * -1 = -1 unclamped and t = 2 gives 5; Lerp stops at
  // the ends, 1 and 3.
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(Vector3::Lerp({1, 0, 0}, {3, 0, 0}, c.t), c.clamped)) << c.t;
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({1, 0, 0}, {3, 0, 0}, c.t), c.unclamped)) << c.t;
  }
  // The target is 5 away, so a step of 2 covers 2/5 of each component: 3 becomes 1.2 and 4 becomes
  // 1.6.
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.0f), {1.2f, 1.6f, 0}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 7.0f), {3, 4, 0}));  // never past the target
  // Length 5 cut to 2.5 halves each component and keeps the direction.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 10.0f), {3, 4, 0}));
}

TEST(Vector3Test, AngleInDegrees) {
  struct Case {
    Vector3 a, b;
    float degrees;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90},
      {{1, 0, 0}, {-2, 0, 0}, 180},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {{1, 0, 0}, {5, 0, 0}, 0},
      {{0, 0, 0}, {1, 0, 0}, 0},  // no direction: 0, not NaN
  };
  // Some pairs differ in length, such as (1, 0, 0) and (5, 0, 0), so the angle must not depend on
  // magnitude.
  for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a << c.b;
}

TEST(Vector3Test, ConvertsToAndFromTheOtherVectors) {
  const Vector3 fromTwo = Vector2(1, 2);
  EXPECT_TRUE(Near(fromTwo, {1, 2, 0}));
  const Vector2 toTwo = Vector3(1, 2, 3);
  EXPECT_EQ(toTwo, Vector2(1, 2));
  const Vector4 four = Vector3(1, 2, 3);
  EXPECT_EQ(four, Vector4(1, 2, 3, 0));
  // Narrowing drops w = 4; it does not divide by it as a perspective projection would.
  EXPECT_TRUE(Near(Vector3(Vector4(1, 2, 3, 4)), {1, 2, 3}));
}

TEST(Vector3Test, IndexingChecksItsBounds) {
  Vector3 v(1, 2, 3);
  // The non-const index returns a reference, so the write reaches y and the sum becomes 1 + 7 + 3.
  v[1] = 7;
  EXPECT_EQ(v[0] + v[1] + v[2], 11.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(v[-1], std::out_of_range);
}

TEST(Vector3Test, StaticDirections) {
  // Negating a zero component yields -0, which still compares equal because the difference is
  // zero.
  EXPECT_EQ(Vector3::up, -Vector3::down);
  EXPECT_EQ(Vector3::right, -Vector3::left);
  EXPECT_EQ(Vector3::forward, -Vector3::back);
  EXPECT_EQ(Vector3::one, Vector3(1, 1, 1));
}

}  // namespace
}  // namespace qz::engine
