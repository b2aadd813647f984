/*
 * Checks the preferred sizes, uvs and texture fallback of the two image graphics against values
 * worked out by hand. Sizes are read straight after the setters, while the mesh is read after
 * Frame(), once it has been built. The tests use the fixture's 64 by 32 texture, whose unequal
 * sides would show a swapped width and height.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include "engine/math/math_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

class ImageTest : public UiTest {
 protected:
  std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(64, 32);
};

TEST_F(ImageTest, PreferredSizeIsTheSpriteRectOverItsPixelsPerUnit) {
  struct Case {
    Rect spriteRect;
    float spritePpu;
    float canvasPpu;  // 0: no canvas
    Vector2 preferred;
  };
  const Case cases[] = {
      {{0, 0, 64, 32}, 100, 100, {64, 32}},
      {{0, 0, 64, 32}, 200, 100, {32, 16}},
      {{0, 0, 64, 32}, 100, 50, {32, 16}},
      {{8, 8, 20, 10}, 100, 0, {20, 10}},
  };
  for (const Case& c : cases) {
    // Objects of the previous case go with the reset, so each case creates its own root and image
    // after it.
    Engine::Reset();
    ObjectHandle root = Engine::Get().CreateObject("Root");
    // Without a canvas the reference falls back to 100, so a sprite at 100 prefers its rectangle's
    // own 20 by 10.
    if (c.canvasPpu > 0) root->AddComponent<Canvas>()->SetReferencePixelsPerUnit(c.canvasPpu);
    ObjectHandle o = Engine::Get().CreateObject("Image");
    o->SetParent(root, false);
    auto image = o->AddComponent<Image>();
    image->SetSprite(Sprite::Create(texture, c.spriteRect, {0.5f, 0.5f}, c.spritePpu));
    EXPECT_FLOAT_EQ(image->preferredWidth(), c.preferred.x);
    EXPECT_FLOAT_EQ(image->preferredHeight(), c.preferred.y);
  }
  auto none = Engine::Get().CreateObject("None")->AddComponent<Image>();
  EXPECT_EQ(none->preferredWidth(), 0.0f);
  EXPECT_EQ(none->mainTexture(), Graphic::whiteTexture());
}

TEST_F(ImageTest, TheQuadUsesTheSpritesOuterUv) {
  auto sprite = Sprite::Create(texture, {16, 8, 32, 16}, {0.5f, 0.5f});
  EXPECT_EQ(DataUtility::GetOuterUV(sprite.get()), Vector4(0.25f, 0.25f, 0.75f, 0.75f));
  EXPECT_EQ(DataUtility::GetOuterUV(nullptr), Vector4());
  auto image = Engine::Get().CreateObject("Image")->AddComponent<Image>();
  image->SetSprite(sprite);
  Frame();
  const auto& v = image->mesh().vertices;
  ASSERT_EQ(v.size(), 4u);
  // Bottom left, top left, top right, bottom right: the order in which Quad adds them.
  EXPECT_EQ(v[0].uv0, Vector4(0.25f, 0.25f));
  EXPECT_EQ(v[1].uv0, Vector4(0.25f, 0.75f));
  EXPECT_EQ(v[2].uv0, Vector4(0.75f, 0.75f));
  EXPECT_EQ(v[3].uv0, Vector4(0.75f, 0.25f));
  EXPECT_EQ(image->mainTexture(), texture);
}

TEST_F(ImageTest, RawImageTakesItsUvRect) {
  auto raw = Engine::Get().CreateObject("Raw")->AddComponent<RawImage>();
  EXPECT_EQ(raw->preferredWidth(), 0.0f) << "no texture";
  raw->SetTexture(texture);
  // The right half of the texture: 64 * 0.5 = 32 wide and the full 32 high.
  raw->SetUvRect({0.5f, 0, 0.5f, 1});
  EXPECT_FLOAT_EQ(raw->preferredWidth(), 32);
  EXPECT_FLOAT_EQ(raw->preferredHeight(), 32);
  Frame();
  const auto& v = raw->mesh().vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].uv0, Vector4(0.5f, 0));
  EXPECT_EQ(v[2].uv0, Vector4(1, 1));
}

}  // namespace
}  // namespace qz::engine
