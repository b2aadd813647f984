/*
 * Checks the named colours, the arithmetic and the approximate equality of Color. Most comparisons
 * use that same tolerant `==`, so they accept tiny float errors.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

TEST(ColorTest, NamedColoursAndDefaults) {
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);  // three components: opaque
  EXPECT_EQ(Color::white, Color(1, 1, 1, 1));
  EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
  EXPECT_EQ(Color::grey, Color::gray);
  // 235 / 255 and 4 / 255 written out as decimals.
  EXPECT_EQ(Color::yellow, Color(1, 0.92156863f, 0.015686275f, 1));
}

TEST(ColorTest, ArithmeticLerpAndTolerance) {
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1) * 2.0f, Color(0.4f, 0.8f, 1.2f, 2));  // not clamped
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
  // 0 + (1 - 0) * -1 = -1 in all four components: neither t nor the result is clamped.
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, -1.0f), Color(-1, -1, -1, -1));
  // A difference of 0.5e-5 lies below the 1e-5 limit; the 2e-5 on the next line lies above it, and
  // in alpha, which counts like the other components.
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f + 0.5e-5f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f, 0.5f, 1 - 2e-5f));
  EXPECT_NEAR(Color(1, 0.5f, 0).grayscale(), 0.299f + 0.2935f, 1e-6f);
  EXPECT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
}

}  // namespace
}  // namespace qz::engine
