/*
 * Holds the span loops to the byte rules in two ways. The first two tests compare DrawSpan with
 * DrawSpanPortable pixel by pixel over random backgrounds, and skip where HasWideSpans is false,
 * since both calls would then run the same loop. The last test calls DrawSpanPortable directly and
 * compares it with results worked out by hand, so it runs on every processor. The comparing tests
 * leave `out` null in their spans, because Drawn points it at a buffer of its own.
 */
#include "engine/ui/raster_span.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qz::engine {
namespace {

// Guard pixels on both sides of every run: neither loop may touch them.
constexpr int kGuard = 9;
constexpr Color32 kGuardColour{1, 2, 3, 4};

struct Texture {
  int width, height;
  std::vector<Color32> texels;
};

// Texels whose alpha is `alpha`, or mixed (0, 255 and anything between) when alpha is negative.
Texture MakeTexture(int width, int height, int alpha, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Texture t{width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
  for (Color32& c : t.texels) {
    const auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
    std::uint8_t a = static_cast<std::uint8_t>(alpha);
    if (alpha < 0) {
      const std::uint32_t pick = rng() % 4;
      // A quarter of the texels are clear, a quarter opaque and the rest random, so Blend's two
      // early returns and its full sum turn up mixed within one run.
      a = pick == 0 ? 0 : pick == 1 ? 255 : byte();
    }
    // The compiler may run the three byte() calls in any order, so channels can differ between
    // builds; the comparison holds regardless, as both loops sample the same texture.
    c = Color32(byte(), byte(), byte(), a);
  }
  return t;
}

// The pixels under a run (with its guards) after drawing it with `draw`.
std::vector<Color32> Drawn(void (*draw)(const RasterSpan&), RasterSpan span, std::uint32_t seed) {
  // The background depends on the seed alone, so two calls with equal seed and count start from
  // identical pixels.
  std::mt19937 rng(seed);
  std::vector<Color32> pixels(static_cast<std::size_t>(span.count + 2 * kGuard), kGuardColour);
  for (int i = 0; i < span.count; ++i) {
    const std::uint32_t r = rng();
    pixels[static_cast<std::size_t>(kGuard + i)] = Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(r >> 8),
                                                           static_cast<std::uint8_t>(r >> 16), static_cast<std::uint8_t>(r >> 24));
  }
  // `span` is a copy, so this pointer into the local vector never reaches the caller's span.
  span.out = pixels.data() + kGuard;
  draw(span);
  return pixels;
}

void ExpectSameAsPortable(const RasterSpan& span, const std::string& what) {
  for (std::uint32_t seed : {1u, 2u}) {
    const auto wide = Drawn(&DrawSpan, span, seed);
    const auto plain = Drawn(&DrawSpanPortable, span, seed);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      if (wide[i] != plain[i]) {
        // Subtracting kGuard gives the index within the run: below 0 or from count upwards means a
        // guard pixel differs.
        ADD_FAILURE() << what << ": pixel " << static_cast<int>(i) - kGuard << " of " << span.count << " is "
                      << ::testing::PrintToString(wide[i]) << " but the plain loop gives "
                      << ::testing::PrintToString(plain[i]);
        // One mismatch ends the whole check, second seed included, so a long run reports a single
        // failure.
        return;
      }
    }
  }
}

// Alphas 0, 1, 254 and 255 sit on and beside Blend's shortcuts.
const Color32 kColours[] = {
    {255, 255, 255, 255},  // opaque white: the texel as it is
    {255, 255, 255, 128},  // faded
    {255, 255, 255, 1},   {255, 255, 255, 0},  {200, 100, 50, 255},  // tinted
    {10, 200, 30, 77},     // tinted and faded
    {0, 0, 0, 254},
};

TEST(RasterSpanTest, WideLoopGivesThePlainLoopsBytes) {
  if (!HasWideSpans()) GTEST_SKIP() << "no wide loop on this processor";
  struct Walk {
    const char* what;
    // For example, u = 65535 with du = 65537 puts pixel 0 in column 0 and pixel 1 at 131072,
    // column 2, so a column is skipped. From -40 texels in steps of 30000, u turns positive only
    // at pixel 88, which just the counts 100 and 1921 reach.
    std::int64_t u, v, du, dv;
  };
  // Positions in 1/65536 texel; a texel is 65536.
  const Walk walks[] = {
      {"magnified 7.5 times", 100, 3 * 65536 + 5, 8738, 0},
      {"one texel per pixel", 0, 65536, 65536, 0},
      {"just over one texel per pixel", 65535, 0, 65537, 0},
      {"one texel for the whole run", 5 * 65536 + 17, 2 * 65536, 0, 0},
      {"minified 5.3 times", 3, 0, 347341, 0},
      {"mirrored", 200 * 65536, 65536, -8738, 0},
      {"starting left of the texture", -40 * 65536 - 3, 0, 30000, 0},
      {"running off the right of the texture", 250 * 65536, 0, 65536, 0},
      {"below the texture", 0, -5 * 65536, 4000, 0},
      {"above the texture", 0, 900 * 65536, 4000, 0},
      {"rotated", 10 * 65536, 3 * 65536, 30000, 20000},
      {"rotated the other way", 10 * 65536, 200 * 65536, 45000, -33000},
      {"down a texture column", 65536, 0, 0, 50000},
      {"beyond 32-bit lanes", std::int64_t{1} << 33, 0, 65536, 0},
      {"steps beyond 32-bit lanes", 0, 0, std::int64_t{1} << 32, 0},
  };
  const Texture textures[] = {
      MakeTexture(256, 256, -1, 7), MakeTexture(256, 256, 255, 8), MakeTexture(256, 256, 0, 9),
      MakeTexture(3, 2, -1, 10),    MakeTexture(1, 1, -1, 11),     MakeTexture(8, 1, -1, 12),
  };
  // Lengths just below, at and above one and two groups of eight, then longer runs with a
  // remainder: 100 = 12 x 8 + 4, 1921 = 240 x 8 + 1.
  const int counts[] = {1, 7, 8, 9, 15, 16, 17, 100, 1921};
  for (const Texture& texture : textures) {
    for (const Walk& walk : walks) {
      for (Color32 colour : kColours) {
        for (int count : counts) {
          RasterSpan span;
          span.count = count;
          span.color = colour;
          span.texels = texture.texels.data();
          span.texWidth = texture.width;
          span.texHeight = texture.height;
          span.u = walk.u;
          span.v = walk.v;
          span.du = walk.du;
          span.dv = walk.dv;
          ExpectSameAsPortable(span, std::string(walk.what) + " over " + std::to_string(texture.width) + "x" +
                                         std::to_string(texture.height) + ", colour alpha " + std::to_string(colour.a));
        }
      }
    }
  }
}

TEST(RasterSpanTest, WideSolidRunsGiveThePlainLoopsBytes) {
  if (!HasWideSpans()) GTEST_SKIP() << "no wide loop on this processor";
  for (Color32 colour : kColours) {
    for (int count : {1, 7, 8, 9, 31, 1920}) {
      // `texels` stays null, which selects the untextured rule.
      RasterSpan span;
      span.count = count;
      span.color = colour;
      ExpectSameAsPortable(span, "solid, alpha " + std::to_string(colour.a));
    }
  }
}

// The plain loop against the rules written out by hand, on a few pixels.
TEST(RasterSpanTest, SamplesClampsTintsAndBlends) {
  // Bottom row first: indices 0 and 1 are row 0, 2 and 3 are row 1.
  const Color32 texels[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {100, 100, 100, 255}};  // 2 x 2
  struct Case {
    const char* what;
    Color32 colour;
    std::int64_t u, v, du, dv;
    // `dst` is the start value of both pixels. In the tinted case the red texel becomes red 128,
    // alpha 128, and 128 x 128 / 255 = 64.25 gives 64 over black.
    Color32 dst, out0, out1;
  };
  const Case cases[] = {
      {"opaque texel replaces, half texel blends", {255, 255, 255, 255}, 0, 0, 65536, 0,
       {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 128, 0, 255}},
      {"clamped left and right", {255, 255, 255, 255}, -3 * 65536, 0, 10 * 65536, 0,
       {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 128, 0, 255}},
      {"the top row, clamped above", {255, 255, 255, 255}, 0, 9 * 65536, 65536, 0,
       {9, 9, 9, 9}, {9, 9, 9, 9}, {100, 100, 100, 255}},
      {"tinted and faded: 255 x 128 / 255, then over black", {128, 255, 255, 128}, 0, 0, 65536, 0,
       {0, 0, 0, 255}, {64, 0, 0, 255}, {0, 64, 0, 255}},
      {"down the column", {255, 255, 255, 255}, 0, 0, 0, 65536,
       {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Color32 out[2] = {c.dst, c.dst};
    RasterSpan span;
    span.out = out;
    span.count = 2;
    span.color = c.colour;
    span.texels = texels;
    span.texWidth = 2;
    span.texHeight = 2;
    span.u = c.u;
    span.v = c.v;
    span.du = c.du;
    span.dv = c.dv;
    DrawSpanPortable(span);
    EXPECT_EQ(out[0], c.out0);
    EXPECT_EQ(out[1], c.out1);
  }
}

}  // namespace
}  // namespace qz::engine
