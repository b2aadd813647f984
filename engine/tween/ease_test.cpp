/*
 * Checks the ease curves through Evaluate alone, in three ways: chosen inner points against known
 * values, the exact ends and the clamping for every ease, and the integer values that scripts rely
 * on. The inner points catch a wrong formula, which the end checks cannot, because Evaluate
 * returns the ends without running the curve.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DG::Tweening {
namespace {

struct Case {
  Ease ease;
  float t;
  double expected;
};

// Values worked out by hand from each curve's definition (back overshoot 1.70158, elastic
// period 0.3, bounce 7.5625 parabolas).
TEST(EaseTest, CurvesAtChosenPoints) {
  // r is the sine and cosine of 45 degrees, for the sine curves at their middle; c is sqrt(1 - 0.5
  // * 0.5), for the circular ones.
  const double r = std::sqrt(0.5), c = std::sqrt(0.75);
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25},
      {Ease::Unset, 0.25f, 0.25},
      {Ease::InSine, 0.5f, 1 - r},          {Ease::OutSine, 0.5f, r},
      {Ease::InOutSine, 0.25f, (1 - r) / 2}, {Ease::InOutSine, 0.5f, 0.5},
      {Ease::InQuad, 0.5f, 0.25},           {Ease::OutQuad, 0.25f, 0.4375},
      {Ease::OutQuad, 0.5f, 0.75},          {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},         {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},        {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InOutQuart, 0.25f, 0.03125},
      {Ease::InQuint, 0.5f, 0.03125},       {Ease::OutQuint, 0.5f, 0.96875},
      {Ease::InOutQuint, 0.75f, 0.984375},
      {Ease::InExpo, 0.5f, 0.03125},        {Ease::OutExpo, 0.5f, 0.96875},
      {Ease::InOutExpo, 0.25f, 0.015625},   {Ease::InOutExpo, 0.5f, 0.5},
      {Ease::InCirc, 0.5f, 1 - c},          {Ease::OutCirc, 0.5f, c},
      {Ease::InOutCirc, 0.25f, (1 - c) / 2},
      // sin(-0.575 * 2pi / 0.3) = sin(-4pi + pi/6) = 1/2, times 2^-5
      {Ease::InElastic, 0.5f, -0.015625},   {Ease::OutElastic, 0.5f, 1.015625},
      {Ease::InOutElastic, 0.5f, 0.5},
      {Ease::InBack, 0.5f, -0.0876975},     {Ease::OutBack, 0.5f, 1.0876975},
      {Ease::InOutBack, 0.5f, 0.5},
      {Ease::OutBounce, 0.25f, 0.47265625}, {Ease::OutBounce, 0.5f, 0.765625},
      {Ease::InBounce, 0.5f, 0.234375},     {Ease::InOutBounce, 0.25f, 0.1171875},
      // five half-swings of 0.2 each: up, down, up, down, up
      {Ease::Flash, 0.1f, 0.5},             {Ease::Flash, 0.2f, 1.0},
      {Ease::Flash, 0.25f, 0.75},           {Ease::Flash, 0.4f, 0.0},
      {Ease::Flash, 0.9f, 0.5},
  };
  for (const Case& k : cases) {
    // The tolerance absorbs the float result and inputs such as 0.1f and 0.2f, which have no exact
    // binary form.
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5) << "ease " << static_cast<int>(k.ease) << " t " << k.t;
  }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsOutsideTheRange) {
  // Running to kEaseCount picks up a new ease without a change here, as long as Flash stays the
  // last enumerator.
  for (int e = 0; e < kEaseCount; ++e) {
    const auto ease = static_cast<Ease>(e);
    // Exact comparison is intended: the ends are returned as literals, not computed.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << e;
  }
}

TEST(EaseTest, NumberingScriptsPass) {
  // Sampling early, middle and late members is enough to notice an insertion, since a new
  // enumerator shifts the number of those after it.
  EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
  EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
  EXPECT_EQ(static_cast<int>(Ease::InElastic), 23);
  EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
  EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
}

}  // namespace
}  // namespace DG::Tweening
