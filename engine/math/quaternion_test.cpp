#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

TEST(QuaternionTest, SingleAxisEulerTurnsAsTheEngineDoes) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},
      {{0, 90, 0}, Vector3::right, Vector3::back},
      {{90, 0, 0}, Vector3::up, Vector3::forward},
      {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{0, 0, 90}, Vector3::right, Vector3::up},
      {{0, 0, 90}, Vector3::up, Vector3::left},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler << c.in;
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Each case gives a different answer in any other order.
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      // x 90 takes right nowhere, then y 90 takes it back.
      {{90, 90, 0}, Vector3::right, Vector3::back},
      // x 90 takes forward down, y leaves down alone.
      {{90, 90, 0}, Vector3::forward, Vector3::down},
      // z 90 takes right up, then x 90 takes up forward.
      {{90, 0, 90}, Vector3::right, Vector3::forward},
      // z 90: right -> up; x 90: up -> forward; y 90: forward -> right.
      {{90, 90, 90}, Vector3::right, Vector3::right},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler << c.in;
  const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up) * Quaternion::AngleAxis(20, Vector3::right) *
                              Quaternion::AngleAxis(10, Vector3::forward);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 10), composed));
}

TEST(QuaternionTest, EulerAnglesReadBackInto0To360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{350, 10, 200}, {350, 10, 200}},
      {{80, 170, 359}, {80, 170, 359}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 765, 0}, {0, 45, 0}},
      {{0, -360, 0}, {0, 0, 0}},
      // Past the vertical: the same rotation has x within +-90, y and z turned by half a turn.
      {{100, 0, 0}, {80, 180, 180}},
      {{0, 0, 180}, {0, 0, 180}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(Near(e, c.out, 2e-3f)) << c.in << " read back as " << e;
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in)));
  }
}

TEST(QuaternionTest, EulerAnglesAtThePolesPutTheTurnIntoY) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      // Looking down, y and z turn about the same axis in opposite senses: only y - z counts.
      {{90, 30, 20}, {90, 10, 0}},
      // Looking up, they turn the same way: y + z.
      {{270, 30, 20}, {270, 50, 0}},
      {{-90, 0, 0}, {270, 0, 0}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(Near(e, c.out, 0.05f)) << c.in << " read back as " << e;
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in), 1e-3f)) << c.in;
  }
}

TEST(QuaternionTest, AngleAxisInverseAndComposition) {
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 0, 2}), Quaternion::Euler(0, 0, 90)));
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
  const Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 60);
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
  const Vector3 v(1, 2, 3);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(120, {0, 1, 1}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(0, 1, 1).normalized()));
}

TEST(QuaternionTest, EqualityIsByDotProduct) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));  // 1 - dot is about 4e-9
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
  // The same rotation written with the opposite sign is not equal, as the engine has it.
  EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
}

TEST(QuaternionTest, LookRotation) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, 5}), Quaternion::identity));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right), Quaternion::Euler(0, 0, 270)));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Looking along the up vector: forward still ends up there.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
  const Quaternion q = Quaternion::LookRotation({1, 1, 0}, Vector3::up);
  EXPECT_TRUE(Near(q * Vector3::forward, Vector3(1, 1, 0).normalized()));
  EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);  // right stays level
}

TEST(QuaternionTest, FromToRotation) {
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up, Vector3::right) * Vector3::up, Vector3::right));
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up, {0, -3, 0}) * Vector3::up, Vector3::down));
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::forward), Quaternion::identity));
}

TEST(QuaternionTest, InterpolationTakesTheShorterArc) {
  const Quaternion a = Quaternion::identity;
  struct Case {
    Quaternion b;
    float t;
    Vector3 slerpEuler;
  } cases[] = {
      {Quaternion::Euler(0, 90, 0), 0.5f, {0, 45, 0}},
      {Quaternion::Euler(0, 90, 0), 2.0f, {0, 90, 0}},   // clamped
      {Quaternion::Euler(0, 270, 0), 0.5f, {0, 315, 0}},  // the other way round is shorter
      {Quaternion::Euler(0, 90, 0), -1.0f, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c.b, c.t), Quaternion::Euler(c.slerpEuler))) << c.t;
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, c.b, c.t), Quaternion::Euler(c.slerpEuler), 1e-3f)) << c.t;
  }
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 90, 0), 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, Quaternion::Euler(0, 90, 0), 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, Quaternion::Euler(0, 90, 0), 300), Quaternion::Euler(0, 90, 0)));
}

}  // namespace
}  // namespace qz::engine
