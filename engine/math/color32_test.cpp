/*
 * Checks the conversions between byte and float colours and the truncating Lerp, whose rounding
 * rules differ: half of 255 is 128 when converted but 127 when interpolated.
 */
#include "engine/math/color32.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

TEST(Color32Test, FromColourClampsAndRoundsToNearest) {
  struct Case {
    float in;
    uint8_t out;
  } cases[] = {
      {0.0f, 0},   {1.0f, 255}, {0.2f, 51},  {0.5f, 128},  // 127.5: the even neighbour
      {0.502f, 128}, {0.498f, 127}, {-0.3f, 0}, {1.7f, 255},
  };
  for (const auto& c : cases) {
    const Color32 k = Color(c.in, c.in, c.in, c.in);
    EXPECT_EQ(k.r, c.out) << c.in;
    EXPECT_EQ(k.a, c.out) << c.in;
  }
}

TEST(Color32Test, ToColourAndBack) {
  const Color c = Color32(51, 102, 255, 0);
  EXPECT_EQ(c, Color(0.2f, 0.4f, 1.0f, 0.0f));
  // Every byte value must survive the trip through float, because the error of b / 255 * 255 stays
  // far below one half.
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<uint8_t>(v);
    EXPECT_EQ(Color32(Color(Color32(b, b, b, b))), Color32(b, b, b, b)) << v;
  }
}

TEST(Color32Test, LerpTruncatesEachComponent) {
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 10, 3, 100}, 0.5f), Color32(127, 5, 1, 50));
  // t = 2 is clamped to 1, so the result is the end colour and no byte can overflow.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 10, 3, 100}, 2.0f), Color32(255, 10, 3, 100));
  EXPECT_EQ(Color32::Lerp({200, 0, 0, 0}, {100, 0, 0, 0}, 0.5f), Color32(150, 0, 0, 0));
  EXPECT_FALSE(Color32(1, 2, 3, 4) == Color32(1, 2, 3, 5));
}

}  // namespace
}  // namespace qz::engine
