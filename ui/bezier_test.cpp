#include "ui/bezier.h"

#include <gtest/gtest.h>

#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Vector3;

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(BezierTest, PointsAgainstHandComputedValues) {
  // Control points (0,0,0), (0,1,0), (1,1,0), (1,0,0) from the handles; a second curve in 3-D with
  // handles (1,0,2) and (0,-3,0) from (1,2,3) to (4,2,3): control points (1,2,3), (2,2,5), (4,-1,3),
  // (4,2,3). Values from (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3.
  struct Case {
    Vector3 p0, p1, p2, p3;
    float t;
    Vector3 want;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 0.0f, {0, 0, 0}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 1.0f, {1, 0, 0}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 0.5f, {0.5f, 0.75f, 0}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 0.25f, {0.15625f, 0.5625f, 0}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 2.0f, {-4.0f, -6.0f, 0}},  // not clamped
      {{1, 2, 3}, {1, 0, 2}, {0, -3, 0}, {4, 2, 3}, 0.5f, {2.875f, 0.875f, 3.75f}},
      {{1, 2, 3}, {1, 0, 2}, {0, -3, 0}, {4, 2, 3}, -1.0f, {4.0f, -16.0f, -21.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    Bezier b(c.p0, c.p1, c.p2, c.p3);
    ExpectNear(b.GetPointAtTime(c.t), c.want);
  }
}

TEST(BezierTest, AChangedPointRecomputesBeforeTheNextEvaluation) {
  Bezier b({0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0});
  ExpectNear(b.GetPointAtTime(1.0f), {1, 0, 0});
  EXPECT_EQ(b.b3, (Vector3{1, 0, 0}));
  b.p3 = {2, 0, 0};
  ExpectNear(b.GetPointAtTime(1.0f), {2, 0, 0});
  ExpectNear(b.GetPointAtTime(0.5f), {1.0f, 0.75f, 0});
  b.p0 = {1e-6f, 0, 0};  // within the engine's vector tolerance: the old coefficients stay
  EXPECT_EQ(b.b0, (Vector3{0, 0, 0}));
  b.GetPointAtTime(0.5f);
  EXPECT_EQ(b.b0, (Vector3{0, 0, 0}));
}

TEST(BezierTest, TheCacheStartsAtZero) {
  // All points zero equal the zero cache: the coefficients stay zero and the curve is p0.
  Bezier b({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  ExpectNear(b.GetPointAtTime(0.7f), {0, 0, 0});
  EXPECT_EQ(b.Ax, 0.0f);
}

using BezierLua = qz::ui::testing::UiScriptTest;

TEST_F(BezierLua, ConstructEvaluateAndChangeAPoint) {
  Run(R"(
    b = Bezier(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(1, 0, 0))
    local p = b:GetPointAtTime(0.5)
    assert(getmetatable(p) == getmetatable(Vector3.zero), "a Vector3")
    mid = {p.x, p.y, p.z}
    b.p3 = Vector3(2, 0, 0)
    b.ti = 0.25
    last = b:GetPointAtTime(1).x
  )");
  EXPECT_NEAR(Eval<float>("mid[1]"), 0.5f, 1e-6f);
  EXPECT_NEAR(Eval<float>("mid[2]"), 0.75f, 1e-6f);
  EXPECT_NEAR(Eval<float>("last"), 2.0f, 1e-6f);
  EXPECT_NEAR(Eval<float>("b.ti"), 0.25f, 1e-6f);
  EXPECT_NEAR(Eval<float>("b.p3.x"), 2.0f, 1e-6f);
  EXPECT_NE(ErrorOf("Bezier(Vector3.zero, Vector3.zero)"), "");
}

}  // namespace
