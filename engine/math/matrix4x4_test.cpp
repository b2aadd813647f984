#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

// Columns of TRS((1, 2, 3), y 90, (2, 3, 4)) by hand: the rotation takes x to -z and z to x, so
// column 0 is (0, 0, -1) * 2, column 1 is (0, 1, 0) * 3, column 2 is (1, 0, 0) * 4.
const Matrix4x4 kTrs{{0, 0, -2, 0}, {0, 3, 0, 0}, {4, 0, 0, 0}, {1, 2, 3, 1}};

TEST(Matrix4x4Test, TrsScalesThenRotatesThenMoves) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 3, 4});
  EXPECT_TRUE(Near(m, kTrs));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 1, 1}), {5, 5, 1}));
  EXPECT_TRUE(Near(m.MultiplyPoint({1, 1, 1}), {5, 5, 1}));
  EXPECT_TRUE(Near(m.MultiplyVector({1, 1, 1}), {4, 3, -2}));  // no translation
  EXPECT_TRUE(Near(m.GetPosition(), {1, 2, 3}));
  EXPECT_NEAR(m.determinant(), 24.0f, 1e-4f);
  EXPECT_TRUE(Near(Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                       Matrix4x4::Scale({2, 3, 4}),
                   kTrs));
}

TEST(Matrix4x4Test, InverseUndoesTheMatrix) {
  const Matrix4x4 inv = kTrs.inverse();
  EXPECT_TRUE(Near(inv.MultiplyPoint3x4({5, 5, 1}), {1, 1, 1}));
  EXPECT_TRUE(Near(kTrs * inv, Matrix4x4::identity));
  EXPECT_TRUE(Near(inv * kTrs, Matrix4x4::identity));
  // By hand: undo the move, the turn, then the scale.
  EXPECT_TRUE(Near(inv, Matrix4x4::Scale({0.5f, 1.0f / 3, 0.25f}) * Matrix4x4::Rotate(Quaternion::Euler(0, -90, 0)) *
                            Matrix4x4::Translate({-1, -2, -3})));
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);  // singular
}

TEST(Matrix4x4Test, ElementsRowsAndColumns) {
  EXPECT_EQ(kTrs.m(2, 0), -2.0f);  // row 2, column 0
  EXPECT_EQ(kTrs.Get(0, 3), 1.0f);
  EXPECT_EQ(kTrs.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(kTrs.GetRow(0), Vector4(0, 0, 4, 1));
  EXPECT_TRUE(Near(kTrs.transpose().transpose(), kTrs));
  EXPECT_EQ(kTrs.transpose().m(3, 0), 1.0f);
  EXPECT_THROW(kTrs.Get(4, 0), std::out_of_range);
  EXPECT_THROW(kTrs.GetColumn(-1), std::out_of_range);
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_EQ(kTrs * Vector4(1, 1, 1, 0), Vector4(4, 3, -2, 0));
}

TEST(Matrix4x4Test, Projections) {
  // The box (0..10, 0..5, near 1 .. far 3 in front, i.e. z = -1 .. -3) maps to the cube -1..1.
  const Matrix4x4 o = Matrix4x4::Ortho(0, 10, 0, 5, 1, 3);
  EXPECT_TRUE(Near(o.MultiplyPoint({10, 5, -1}), {1, 1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -3}), {-1, -1, 1}));
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 3);
  EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -3}), {0, 0, 1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({6, 3, -3}), {1, 1, 1}));
}

}  // namespace
}  // namespace qz::engine
