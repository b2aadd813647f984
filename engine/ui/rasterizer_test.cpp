#include "engine/ui/rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace qz::engine {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kHalfWhite{255, 255, 255, 128};

RasterVertex V(float x, float y, Color32 c = kHalfWhite, float u = 0, float v = 0) { return {x, y, c, u, v}; }

// The quad (x0, y0)-(x1, y1) as the two triangles every graphic uses (BL, TL, TR) and (TR, BR, BL).
void Quad(Rasterizer& r, float x0, float y0, float x1, float y1, Color32 c = kHalfWhite, const Texture2D* t = nullptr) {
  const RasterVertex bl = V(x0, y0, c, 0, 0), tl = V(x0, y1, c, 0, 1), tr = V(x1, y1, c, 1, 1), br = V(x1, y0, c, 1, 0);
  r.DrawTriangle(bl, tl, tr, t);
  r.DrawTriangle(tr, br, bl, t);
}

// How many pixels have each red value.
std::map<int, int> RedCounts(const Rasterizer& r) {
  std::map<int, int> counts;
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) ++counts[r.at(x, y).r];
  }
  return counts;
}

// Half-white over black once is 128; twice would be 191.
TEST(RasterizerTest, SharedEdgesAreDrawnExactlyOnce) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    int covered;
  };
  const Case cases[] = {
      {"on pixel borders", 2, 2, 6, 6, 16},
      {"the diagonal through pixel centres", 0, 0, 8, 8, 64},
      {"edges through pixel centres", 0.5f, 0.5f, 4.5f, 2.5f, 8},  // columns 0..3 (left edge in), rows 1..2 (top edge in)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rasterizer r(10, 10, kBlack);
    Quad(r, c.x0, c.y0, c.x1, c.y1);
    const auto counts = RedCounts(r);
    EXPECT_EQ(counts.count(191), 0u) << "no pixel twice";
    EXPECT_EQ(counts.at(128), c.covered);
    EXPECT_EQ(counts.at(0), 100 - c.covered);
  }
  // Two quads side by side, the shared edge through the centres of column 4: it goes to the
  // right quad (its left edge), so the column is drawn once.
  Rasterizer r(10, 4, kBlack);
  Quad(r, 0, 0, 4.5f, 4);
  Quad(r, 4.5f, 0, 9, 4);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(r.at(x, 1).r, x < 9 ? 128 : 0) << x;
  // Stacked quads sharing a horizontal edge through the centres of row 2: it goes to the lower
  // quad (its top edge).
  Rasterizer s(4, 6, kBlack);
  Quad(s, 0, 0, 4, 2.5f);
  Quad(s, 0, 2.5f, 4, 6);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(s.at(1, y).r, 128) << y;
}

TEST(RasterizerTest, SourceOverBlendingInBytes) {
  struct Case {
    Color32 dst, src, out;
  };
  const Case cases[] = {
      {{255, 0, 0, 255}, {255, 255, 255, 128}, {255, 128, 128, 255}},
      {{0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
      {{10, 20, 30, 255}, {200, 100, 0, 255}, {200, 100, 0, 255}},  // opaque replaces
      {{10, 20, 30, 255}, {200, 100, 0, 0}, {10, 20, 30, 255}},     // clear leaves it
      {{0, 0, 0, 0}, {255, 0, 0, 51}, {51, 0, 0, 51}},              // onto transparent
      {{100, 100, 100, 255}, {0, 0, 0, 1}, {100, 100, 100, 255}},   // 100 * 254 / 255 = 99.6
  };
  for (const Case& c : cases) {
    Rasterizer r(2, 2, c.dst);
    Quad(r, 0, 0, 2, 2, c.src);
    EXPECT_EQ(r.at(1, 1), c.out) << int(c.src.a);
  }
}

TEST(RasterizerTest, VertexColoursInterpolateAffinely) {
  Rasterizer r(4, 1, kBlack);
  const Color32 dark{0, 0, 0, 255}, red{255, 0, 0, 255};
  const RasterVertex bl = V(0, 0, dark), tl = V(0, 1, dark), tr = V(4, 1, red), br = V(4, 0, red);
  r.DrawTriangle(bl, tl, tr, nullptr);
  r.DrawTriangle(tr, br, bl, nullptr);
  // 255 x (x + 0.5) / 4 rounded.
  EXPECT_EQ(r.at(0, 0).r, 32);
  EXPECT_EQ(r.at(1, 0).r, 96);
  EXPECT_EQ(r.at(2, 0).r, 159);
  EXPECT_EQ(r.at(3, 0).r, 223);
}

TEST(RasterizerTest, TexturesAreSampledAtTheNearestTexel) {
  Texture2D t(2, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});    // bottom-left
  t.SetPixel(1, 0, {0, 255, 0, 255});    // bottom-right
  t.SetPixel(0, 1, {0, 0, 255, 255});    // top-left
  t.SetPixel(1, 1, {255, 255, 255, 128});  // top-right, half transparent
  Rasterizer r(4, 4, kBlack);
  Quad(r, 0, 0, 4, 4, {255, 255, 255, 255}, &t);
  EXPECT_EQ(r.at(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(r.at(1, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(r.at(2, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(r.at(0, 3), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(r.at(3, 3), (Color32{128, 128, 128, 255}));
  // Texel times vertex colour.
  Rasterizer tinted(4, 4, kBlack);
  Quad(tinted, 0, 0, 4, 4, {128, 255, 255, 255}, &t);
  EXPECT_EQ(tinted.at(0, 0), (Color32{128, 0, 0, 255}));
  // A faded vertex colour fades the texel's alpha: 128 / 255 of red, then of the half-white texel.
  Rasterizer faded(4, 4, kBlack);
  Quad(faded, 0, 0, 4, 4, {255, 255, 255, 128}, &t);
  EXPECT_EQ(faded.at(0, 0), (Color32{128, 0, 0, 255}));
  EXPECT_EQ(faded.at(3, 3), (Color32{64, 64, 64, 255}));
  EXPECT_EQ(faded.at(3, 0), (Color32{0, 128, 0, 255}));
  // A five-pixel row: four go together, the fifth alone; both ways give the same pixel.
  Rasterizer wide(5, 1, kBlack);
  Quad(wide, 0, 0, 5, 1, {255, 255, 255, 128}, &t);
  EXPECT_EQ(wide.at(0, 0), wide.at(1, 0));
  EXPECT_EQ(wide.at(3, 0), wide.at(4, 0));
  EXPECT_EQ(wide.at(4, 0), (Color32{64, 64, 64, 255})) << "the centre row samples the top texels";
  EXPECT_EQ(wide.at(0, 0), (Color32{0, 0, 128, 255}));
}

// The widest row loop and the plain per-pixel loop draw the same pixels, whatever the triangles.
TEST(RasterizerTest, WideAndPortableRowsDrawTheSamePixels) {
  Texture2D texture(37, 29);
  std::vector<Color32> texels(37 * 29);
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const auto k = static_cast<std::uint32_t>(i * 2654435761u);
    const std::uint8_t alpha = i % 5 == 0 ? 0 : i % 3 == 0 ? 255 : static_cast<std::uint8_t>(k >> 24);
    texels[i] = Color32(static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k >> 16), alpha);
  }
  texture.SetPixels32(texels);
  const Color32 white{255, 255, 255, 255}, tint{200, 90, 255, 180}, clear{255, 255, 255, 0};
  struct Tri {
    RasterVertex a, b, c;
  };
  struct Case {
    const char* what;
    std::vector<Tri> tris;
    bool textured;
  };
  const auto quad = [](float x0, float y0, float x1, float y1, Color32 c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const RasterVertex bl{x0, y0, c, u0, v0}, tl{x0, y1, c, u0, v1}, tr{x1, y1, c, u1, v1}, br{x1, y0, c, u1, v0};
    return std::vector<Tri>{{bl, tl, tr}, {tr, br, bl}};
  };
  const auto join = [](std::vector<Tri> a, const std::vector<Tri>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"sub-pixel edges", quad(0.3f, 0.7f, 57.45f, 40.01f, white), true},
      {"translucent and tinted", quad(1.2f, 2.9f, 60.6f, 45.3f, tint), true},
      {"half-faded white", quad(-0.5f, 0.5f, 63.5f, 47.5f, kHalfWhite), true},
      {"clear vertices", quad(0, 0, 64, 48, clear), true},
      {"edges through pixel centres, side by side",
       join(quad(0.5f, 0.5f, 20.5f, 30.5f, kHalfWhite), quad(20.5f, 0.5f, 50.5f, 30.5f, tint)), true},
      {"thin triangles",
       {{{0, 0, white, 0, 0}, {63.9f, 0.2f, white, 1, 0}, {63.9f, 0.9f, white, 1, 1}},
        {{3.1f, 1, tint, 0, 0}, {3.4f, 47, tint, 0, 1}, {3.2f, 47, tint, 1, 1}},
        {{0, 10, kHalfWhite, 0, 0}, {64, 10.5f, kHalfWhite, 1, 0}, {0, 10.6f, kHalfWhite, 0, 1}}},
       true},
      {"clipped on every side", quad(-30.25f, -20.75f, 90.5f, 70.125f, tint, -0.2f, -0.3f, 1.4f, 1.1f), true},
      {"mirrored and magnified", quad(2, 3, 62, 44, kHalfWhite, 1, 1, 0.1f, 0), true},
      {"minified, uv far outside", quad(0, 0, 64, 48, white, -3, -2, 9, 7), true},
      {"rotated",
       {{{32, -4, tint, 0, 0}, {-6, 20, tint, 0, 1}, {30, 52, tint, 1, 1}},
        {{30, 52, tint, 1, 1}, {70, 26, tint, 1, 0}, {32, -4, tint, 0, 0}}},
       true},
      {"solid colours", join(quad(0.3f, 0.3f, 50.7f, 40.2f, tint), quad(10, 5, 64, 48, kHalfWhite)), false},
      {"vertex gradients (the per-pixel path)",
       {{{0, 0, white, 0, 0}, {0, 48, tint, 0, 1}, {64, 48, kHalfWhite, 1, 1}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rasterizer wide(64, 48, Color32{10, 40, 90, 255}, RasterSpans::kWidest);
    Rasterizer plain(64, 48, Color32{10, 40, 90, 255}, RasterSpans::kPortable);
    for (Rasterizer* r : {&wide, &plain}) {
      Quad(*r, 4, 4, 40, 30, Color32{250, 20, 20, 200}, &texture);  // something to blend onto
      for (const Tri& t : c.tris) r->DrawTriangle(t.a, t.b, t.c, c.textured ? &texture : nullptr);
    }
    int differ = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (wide.at(x, y) != plain.at(x, y) && differ++ == 0) ADD_FAILURE() << "first difference at " << x << ", " << y;
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

TEST(RasterizerTest, OutsideOrDegenerateTrianglesDrawNothing) {
  Rasterizer r(4, 4, kBlack);
  Quad(r, -10, -10, -1, -1);
  Quad(r, 5, 0, 9, 4);
  r.DrawTriangle(V(0, 0), V(4, 4), V(2, 2), nullptr);  // a line
  r.DrawTriangle(V(0, 0), V(NAN, 4), V(2, 2), nullptr);
  EXPECT_EQ(RedCounts(r).at(0), 16);
  Quad(r, -100, -100, 100, 100);  // clipped to the buffer
  EXPECT_EQ(RedCounts(r).at(128), 16);
  EXPECT_THROW(Rasterizer(0, 4, kBlack), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
