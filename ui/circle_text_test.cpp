/*
 * Checks CircleText on single glyph quads. Bent works out the expected corners from the angle d/r
 * directly, while ModifyMesh goes through the angle from the positive x axis, so the two reach the
 * same corners by different formulas. The remaining tests pin one example in plain numbers and the
 * two conditions under which the mesh is left untouched.
 */
#include "ui/circle_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "ui/mesh_effect_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::VertexHelper;
using qz::ui::testing::GlyphQuad;

class CircleTextTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

struct Expected {
  float x, y;
};

// Each corner of a 10 x 10 glyph centred at (cx, cy) after the bend, computed by hand: the centre
// goes to (r sin(d/r), cy + r cos(d/r) - r) and the box turns by -d/r radians (clockwise).
std::array<Expected, 4> Bent(float cx, float cy, float r, float coff) {
  // ModifyMesh uses a = pi/2 - t, so its cos a is sin t here, its sin a is cos t, and its turn is
  // -t.
  const float t = coff * cx / r;
  const float centreX = r * std::sin(t);
  const float centreY = cy + r * std::cos(t) - r;
  // The order has to match the quad's vertex order, because corners are compared index by index.
  const float offsets[4][2] = {{-5, 5}, {5, 5}, {5, -5}, {-5, -5}};  // TL TR BR BL
  std::array<Expected, 4> out{};
  for (int k = 0; k < 4; ++k) {
    const float x = offsets[k][0], y = offsets[k][1];
    out[static_cast<std::size_t>(k)] = {centreX + std::cos(-t) * x - std::sin(-t) * y,
                                        centreY + std::sin(-t) * x + std::cos(-t) * y};
  }
  return out;
}

TEST_F(CircleTextTest, GlyphsFollowTheArc) {
  struct Case {
    float cx, cy;
    int radius;
    float coff;
  };
  // The fifth case turns by 2 x 30 / 60 = 1 radian. The negative radius puts the circle's centre
  // above the line: x = 50 still goes to 47.94, but y rises by 12.24 where radius 100 lowers it.
  const Case cases[] = {
      {0, 0, 100, 1.0f}, {50, 0, 100, 1.0f}, {50, 20, 100, 1.0f}, {-50, 0, 100, 1.0f}, {30, 0, 60, 2.0f}, {50, 0, -100, 1.0f},
  };
  for (const auto& c : cases) {
    auto go = Engine::Get().CreateObject("label");
    auto effect = go->AddComponent<CircleText>();
    effect->radius = c.radius;
    effect->spaceCoff = c.coff;
    VertexHelper vh;
    vh.AddUIVertexQuad(GlyphQuad(c.cx - 5, c.cx + 5, c.cy - 5, c.cy + 5));
    effect->ModifyMesh(vh);
    const auto want = Bent(c.cx, c.cy, static_cast<float>(c.radius), c.coff);
    for (int k = 0; k < 4; ++k) {
      const auto p = vh.PopulateUIVertex(k).position;
      EXPECT_NEAR(p.x, want[static_cast<std::size_t>(k)].x, 2e-4) << c.cx << "," << c.cy << " r" << c.radius << " corner " << k;
      EXPECT_NEAR(p.y, want[static_cast<std::size_t>(k)].y, 2e-4) << c.cx << "," << c.cy << " r" << c.radius << " corner " << k;
    }
    Engine::Get().DestroyImmediate(go);
  }
}

TEST_F(CircleTextTest, TheWorkedExample) {
  auto go = Engine::Get().CreateObject("label");
  auto effect = go->AddComponent<CircleText>();
  VertexHelper vh;
  vh.AddUIVertexQuad(GlyphQuad(45, 55, -5, 5));  // centred at (50, 0)
  effect->ModifyMesh(vh);
  // Vertices 0 and 2 are opposite corners, so their mean is the glyph's centre: 100 sin 0.5 =
  // 47.94 and 100 cos 0.5 - 100 = -12.24.
  const auto tl = vh.PopulateUIVertex(0).position;
  const auto br = vh.PopulateUIVertex(2).position;
  EXPECT_NEAR((tl.x + br.x) / 2, 47.94f, 0.01f);
  EXPECT_NEAR((tl.y + br.y) / 2, -12.24f, 0.01f);
  const auto tr = vh.PopulateUIVertex(1).position;
  EXPECT_NEAR(std::atan2(tr.y - tl.y, tr.x - tl.x), -0.5f, 1e-5);  // 28.6 degrees clockwise
}

TEST_F(CircleTextTest, ZeroRadiusAndDisabledLeaveTheMesh) {
  auto go = Engine::Get().CreateObject("label");
  auto effect = go->AddComponent<CircleText>();
  effect->radius = 0;
  VertexHelper vh;
  vh.AddUIVertexQuad(GlyphQuad(45, 55, -5, 5));
  effect->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(vh.PopulateUIVertex(0).position.x, 45.0f);
  // A usable radius again, so that only the disabled state can keep the mesh unchanged.
  effect->radius = 100;
  effect->SetEnabled(false);
  effect->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(vh.PopulateUIVertex(0).position.x, 45.0f);
}

}  // namespace
