/*
 * Checks CircleImage at three levels: the raw vertices and indices, the hit test that reads the
 * point lists, and the pixels of a composed screen. Most cases set public fields on an image from
 * Make, force a mesh through Build and compare it with counts or positions worked out from the
 * segment angle. The engine is a global that the fixture resets around each test, so objects left
 * behind by one test do not reach the next.
 */
#include "ui/circle_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_composite.h"
#include "engine/ui/ui_classes.h"

namespace {

using qz::engine::Engine;
using qz::engine::Vector2;

class CircleImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  // A 100 x 100 image about its centre, at the origin (so screen points of an overlay are local).
  CircleImage* Make(float width = 100.0f) {
    auto go = Engine::Get().CreateObject("circle");
    auto image = go->AddComponent<CircleImage>();
    image->rectTransform().SetSizeDelta({width, 100.0f});
    return image.Get();
  }
  // The shape fields are plain public members whose writes notify nothing, so the vertices are
  // marked dirty here before the rebuild. The result refers to the image's own mesh and is not a
  // copy.
  static const qz::engine::UiMesh& Build(CircleImage& image) {
    image.SetVerticesDirty();
    image.Rebuild();
    return image.mesh();
  }
  static std::shared_ptr<qz::engine::Sprite> ASprite() {
    auto tex = std::make_shared<qz::engine::Texture2D>(200, 100);
    return qz::engine::Sprite::Create(tex, {0, 0, 200, 100}, {0.5f, 0.5f});
  }
};

TEST_F(CircleImageTest, FullDisc) {
  auto image = Make();
  const auto& mesh = Build(*image);
  // The centre plus 20 rim points.
  ASSERT_EQ(mesh.vertices.size(), 21u);
  ASSERT_EQ(mesh.indices.size(), 60u);  // 20 triangles, the closing one (20, 0, 1) last
  // The fan's 19 triangles fill indices 0 to 56, so the closing one starts at 57.
  EXPECT_EQ(mesh.indices[57], 20);
  EXPECT_EQ(mesh.indices[58], 0);
  EXPECT_EQ(mesh.indices[59], 1);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 0.0f);
  for (int i = 1; i <= 20; ++i) {
    const auto p = mesh.vertices[static_cast<std::size_t>(i)].position;
    EXPECT_NEAR(std::hypot(p.x, p.y), 50.0f, 1e-4) << i;
  }
  EXPECT_NEAR(mesh.vertices[6].position.x, 0.0f, 1e-4);  // 5 steps of 18 degrees: straight up
  EXPECT_NEAR(mesh.vertices[6].position.y, 50.0f, 1e-4);
  EXPECT_EQ(image->outterVertices.size(), 20u);
  EXPECT_TRUE(image->innerVertices.empty());
}

TEST_F(CircleImageTest, HalfDiscHasNoClosingTriangle) {
  auto image = Make();
  image->fillPercent = 0.5f;
  const auto& mesh = Build(*image);
  // Half of 20 segments is 10 rim points, plus the centre; they span 9 triangles, hence 27
  // indices.
  ASSERT_EQ(mesh.vertices.size(), 11u);
  EXPECT_EQ(mesh.indices.size(), 27u);
  const auto last = image->outterVertices.back();
  // The tenth point lies 9 steps of 18 degrees from the start, so the outline stops at 162 degrees
  // and not at 180.
  EXPECT_NEAR(std::atan2(last.y, last.x) * 180.0f / 3.14159265f, 162.0f, 1e-3);
}

TEST_F(CircleImageTest, RingTriangles) {
  auto image = Make();
  image->fill = false;
  image->thickness = 10.0f;
  image->segements = 4;
  const auto& mesh = Build(*image);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  // Four segments give inner vertices 0, 2, 4, 6 and outer ones 1, 3, 5, 7. Three pairs of
  // triangles join neighbouring steps, and the last pair leads back to vertices 0 and 1.
  const std::vector<int> want = {1, 0, 3, 0, 2, 3, 3, 2, 5, 2, 4, 5, 5, 4, 7, 4, 6, 7, 7, 6, 1, 6, 0, 1};
  EXPECT_EQ(mesh.indices, want);
  EXPECT_NEAR(mesh.vertices[0].position.x, 40.0f, 1e-4);
  EXPECT_NEAR(mesh.vertices[1].position.x, 50.0f, 1e-4);
  // Vertex 3 is the outer point of the second step, at 90 degrees.
  EXPECT_NEAR(mesh.vertices[3].position.y, 50.0f, 1e-4);
}

TEST_F(CircleImageTest, ThicknessIsClampedEachFrame) {
  auto image = Make();
  image->fill = false;
  image->thickness = 80.0f;
  Engine::Get().Step(0.016f);
  // Half the width of 100 is the upper limit, which brings the inner radius down to 0, so the
  // inner points fall on the centre.
  EXPECT_FLOAT_EQ(image->thickness, 50.0f);
  Build(*image);
  EXPECT_NEAR(image->innerVertices[3].x, 0.0f, 1e-5);
  image->thickness = -3.0f;
  Engine::Get().Step(0.016f);
  EXPECT_FLOAT_EQ(image->thickness, 0.0f);
}

TEST_F(CircleImageTest, UvFollowsTheSpriteOuterUv) {
  auto image = Make();
  auto tex = std::make_shared<qz::engine::Texture2D>(200, 200);
  image->SetSprite(qz::engine::Sprite::Create(tex, {100, 0, 100, 100}, {0.5f, 0.5f}));  // uv 0.5..1, 0..0.5
  image->segements = 4;
  const auto& mesh = Build(*image);
  EXPECT_FLOAT_EQ(mesh.vertices[0].uv0.x, 0.75f);  // the centre
  EXPECT_FLOAT_EQ(mesh.vertices[0].uv0.y, 0.25f);
  // The sprite covers 0.5 of the texture over 100 units, so the rim at x = 50 lies 0.25 right of
  // the middle, at u = 1.
  EXPECT_NEAR(mesh.vertices[1].uv0.x, 0.75f + 50.0f * 0.5f / 100.0f, 1e-6);  // (50, 0)
  EXPECT_NEAR(mesh.vertices[2].uv0.y, 0.25f + 50.0f * 0.5f / 100.0f, 1e-6);  // (0, 50)
  image->SetSprite(nullptr);
  const auto& plain = Build(*image);
  // With no sprite the outer UV is all zero, so the scale is zero too and rim vertices get 0 like
  // the centre.
  EXPECT_FLOAT_EQ(plain.vertices[1].uv0.x, 0.0f);
}

TEST_F(CircleImageTest, SoundLimits) {
  struct Case {
    int segments;
    float fill;
    std::size_t vertices, indices;
  };
  // A share that comes to no steps still adds the centre, hence one vertex and no index. One full
  // segment gives the centre and one rim point, and the closing step then adds the single triangle
  // (1, 0, 1).
  const Case cases[] = {
      {0, 1.0f, 0, 0},    // no segment: nothing, not a triangle on a missing vertex
      {-5, 1.0f, 0, 0},   {20, 1.5f, 21, 57},  // above 1 draws the full circle, not closed (not exactly 1)
      {20, -0.5f, 1, 0},  {20, 0.0f, 1, 0},    {1, 1.0f, 2, 3},
      {20, std::nanf(""), 1, 0},
  };
  for (const auto& c : cases) {
    auto image = Make();
    image->segements = c.segments;
    image->fillPercent = c.fill;
    const auto& mesh = Build(*image);
    EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.segments << " " << c.fill;
    EXPECT_EQ(mesh.indices.size(), c.indices) << c.segments << " " << c.fill;
    // Destroyed in each round so that only one image exists at a time.
    Engine::Get().DestroyImmediate(image->gameObject());
  }
  // A zero-width rectangle: every uv in the middle, no division by zero.
  auto flat = Make(0.0f);
  // The sprite matters here: without one the UVs would be zero whatever the width, and the guarded
  // division would not be put to the test.
  flat->SetSprite(ASprite());
  const auto& mesh = Build(*flat);
  for (const auto& v : mesh.vertices) EXPECT_TRUE(std::isfinite(v.uv0.x));
}

TEST_F(CircleImageTest, HitTestFollowsTheShape) {
  auto image = Make();
  // Without a sprite everything hits, even before a mesh.
  EXPECT_TRUE(image->IsRaycastLocationValid({300, 300}, nullptr));
  image->SetSprite(ASprite());
  // Both point lists are still empty, so there are no crossings and the count is even.
  EXPECT_FALSE(image->IsRaycastLocationValid({0, 0}, nullptr));  // no mesh yet
  // With 60 segments the outline stays within about 0.07 of the true circle of radius 50, so (35,
  // 35), at radius 49.5, is still inside.
  image->segements = 60;
  Build(*image);
  struct Case {
    Vector2 p;
    bool disc, ring;
  };
  // The disc and ring answers differ only for points nearer the centre than 40: (0, 0) and (30,
  // 10), the latter at radius 31.6.
  const Case cases[] = {
      {{0, 0}, true, false},   {{30, 10}, true, false}, {{45, 5}, true, true},   {{0, -44}, true, true},
      {{-47, 0.5f}, true, true}, {{48, 30}, false, false}, {{55, 0}, false, false}, {{35, 35}, true, true},
      {{-20, -45}, true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(image->IsRaycastLocationValid(c.p, nullptr), c.disc) << c.p.x << "," << c.p.y;
  image->fill = false;
  image->thickness = 10.0f;  // inner radius 40
  // The rebuild is what fills the inner list; without it the hit test would still follow the disc.
  Build(*image);
  for (const auto& c : cases) EXPECT_EQ(image->IsRaycastLocationValid(c.p, nullptr), c.ring) << c.p.x << "," << c.p.y;
  // The graphic's own hit test asks the image as its raycast filter.
  EXPECT_TRUE(image->Raycast({45, 5}, nullptr));
  EXPECT_FALSE(image->Raycast({0, 0}, nullptr));
  EXPECT_FALSE(image->Raycast({48, 30}, nullptr));  // inside the rectangle, outside the ring
}

// The picture of a half ring: coloured over 0..171 degrees between radii 20 and 40, black in the
// hole and below the x axis.
TEST_F(CircleImageTest, HalfRingIsDrawnOnlyOverItsFilledAngle) {
  qz::engine::RegisterEngineUiClasses();
  Engine::Get().screen().SetSize(100, 100);
  auto canvas = Engine::Get().CreateObject("Canvas")->AddComponent<qz::engine::Canvas>();
  auto go = Engine::Get().CreateObject("ring");
  go->SetParent(canvas->gameObject(), false);
  auto image = go->AddComponent<CircleImage>();
  image->rectTransform().SetSizeDelta({80, 80});
  image->SetColor(qz::engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
  image->fill = false;
  // Half the width is 40, so the per-frame clamp leaves this thickness alone and the inner radius
  // is 20.
  image->thickness = 20.0f;
  image->segements = 40;
  // Gives 20 points 9 degrees apart, the last at 19 x 9 = 171 degrees.
  image->fillPercent = 0.5f;
  Engine::Get().Step(1.0f / 60.0f);
  const auto picture = qz::engine::ComposeScreen();
  // Green is 0.5 x 255 = 127.5, which rounds to 128.
  const qz::engine::Color32 orange{255, 128, 0, 255}, black{0, 0, 0, 255};
  struct Case {
    int x, y;
    bool coloured;
  };
  // The ring's centre is at pixel (50, 50), so (71, 71) is 21 right and 21 up, a radius of 29.7.
  // The pixel (22, 55) is at about 169.9 degrees, just short of where the ring ends.
  const Case cases[] = {
      {50, 80, true},  {71, 71, true},  {22, 55, true},  // 90, 45 and about 170 degrees at radius 30
      {50, 50, false}, {50, 20, false}, {80, 45, false},  // the hole, 270 degrees, just below 0
      {50, 95, false},                                    // outside the outer circle
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picture->GetPixel(c.x, c.y), c.coloured ? orange : black) << c.x << "," << c.y;
  }
}

}  // namespace
