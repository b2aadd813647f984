/*
 * Checks BaseImage's layout size, dirty marks and mesh inside a live engine, then the change
 * detection of SetPropertyUtilityExt and the quads of UICircle. Each engine test builds its own
 * scene objects, and the fixture resets the engine before and after. Rebuild clears the dirty
 * marks, so calling it before a setter shows the effect of that setter alone.
 */
#include "ui/base_image.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "ui/set_property_utility_ext.h"
#include "ui/ui_circle.h"

namespace {

using qz::engine::Engine;

class BaseImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // The texture takes the sprite's size and the rectangle covers it whole, so w and h are the
  // pixel sizes that preferred sizes derive from.
  static std::shared_ptr<qz::engine::Sprite> Sprite(float w, float h, float ppu = 100.0f) {
    auto tex = std::make_shared<qz::engine::Texture2D>(static_cast<int>(w), static_cast<int>(h));
    return qz::engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, ppu);
  }
};

TEST_F(BaseImageTest, PreferredSizeFromTheSpriteAndCanvas) {
  struct Case {
    float spritePpu;
    float canvasPpu;  // 0: no canvas
    float width, height;
  };
  // Width is 200 / (spritePpu / canvasPpu): 200 over 100 gives 2 and width 100, and 100 over 50
  // gives the same. Without a canvas the reference is 100, so the second row equals the first.
  const Case cases[] = {{100, 100, 200, 100}, {100, 0, 200, 100}, {200, 100, 100, 50}, {100, 50, 100, 50}};
  for (const auto& c : cases) {
    auto root = Engine::Get().CreateObject("root");
    if (c.canvasPpu > 0) root->AddComponent<qz::engine::Canvas>()->SetReferencePixelsPerUnit(c.canvasPpu);
    auto go = Engine::Get().CreateObject("image");
    // The image finds its canvas through its parent, so it has to hang below root before sizes are
    // read.
    go->transform().SetParent(qz::engine::Handle<qz::engine::Transform>::From(&root->transform()));
    auto image = go->AddComponent<BaseImage>();
    image->SetSprite(Sprite(200, 100, c.spritePpu));
    EXPECT_FLOAT_EQ(image->preferredWidth(), c.width) << c.spritePpu << "/" << c.canvasPpu;
    EXPECT_FLOAT_EQ(image->preferredHeight(), c.height) << c.spritePpu << "/" << c.canvasPpu;
    EXPECT_FLOAT_EQ(image->minWidth(), 0.0f);
    EXPECT_FLOAT_EQ(image->flexibleWidth(), -1.0f);
    EXPECT_FLOAT_EQ(image->flexibleHeight(), -1.0f);
    EXPECT_EQ(image->layoutPriority(), 0);
    Engine::Get().DestroyImmediate(root);
    Engine::Get().DestroyImmediate(go);
  }
}

TEST_F(BaseImageTest, ShownSpriteAndDirtyMarks) {
  auto go = Engine::Get().CreateObject("image");
  auto image = go->AddComponent<BaseImage>();
  EXPECT_EQ(image->mainTexture(), qz::engine::Graphic::whiteTexture());
  EXPECT_FLOAT_EQ(image->preferredWidth(), 0.0f);
  EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 1.0f);
  image->Rebuild();
  auto a = Sprite(20, 10);
  image->SetSprite(a);
  EXPECT_TRUE(image->verticesDirty());
  EXPECT_TRUE(image->materialDirty());
  EXPECT_TRUE(image->layoutDirty());
  EXPECT_EQ(image->mainTexture(), a->texture());
  image->Rebuild();
  image->SetSprite(a);  // the same sprite: nothing to redo
  EXPECT_FALSE(image->verticesDirty());
  EXPECT_FALSE(image->materialDirty());

  auto b = Sprite(40, 30);
  image->SetOverrideSprite(b);
  EXPECT_TRUE(image->verticesDirty());
  EXPECT_EQ(image->overrideSprite(), b);
  EXPECT_EQ(image->sprite(), a);
  EXPECT_EQ(image->mainTexture(), b->texture());
  EXPECT_FLOAT_EQ(image->preferredWidth(), 40.0f);
  // Clearing the override falls back to the plain sprite, which the override never replaced.
  image->SetOverrideSprite(nullptr);
  EXPECT_EQ(image->overrideSprite(), a);
  EXPECT_TRUE(image->IsRaycastLocationValid({1e6f, -1e6f}, nullptr));

  // The mesh is the graphic's default quad.
  image->rectTransform().SetSizeDelta({10, 20});
  image->Rebuild();
  EXPECT_EQ(image->mesh().vertices.size(), 4u);
  // A 10 by 20 rectangle about a central pivot spans -5 to 5 and -10 to 10.
  EXPECT_FLOAT_EQ(image->mesh().vertices[0].position.x, -5.0f);
  EXPECT_FLOAT_EQ(image->mesh().vertices[1].position.y, 10.0f);
}

TEST(SetPropertyUtilityExt, ChangeDetection) {
  // Equal values in two separate objects: a change from a to b must count, because the pointers
  // are compared and not what they point to.
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(1);
  std::shared_ptr<int> cur;
  EXPECT_FALSE(SetPropertyUtilityExt::SetClass(cur, std::shared_ptr<int>()));
  EXPECT_TRUE(SetPropertyUtilityExt::SetClass(cur, a));
  EXPECT_FALSE(SetPropertyUtilityExt::SetClass(cur, a));
  EXPECT_TRUE(SetPropertyUtilityExt::SetClass(cur, b));
  EXPECT_EQ(cur, b);
  EXPECT_TRUE(SetPropertyUtilityExt::SetClass(cur, std::shared_ptr<int>()));
  EXPECT_EQ(cur, nullptr);
  qz::engine::Color32 c{1, 2, 3, 4};
  EXPECT_FALSE(SetPropertyUtilityExt::SetColor(c, {1, 2, 3, 4}));
  EXPECT_TRUE(SetPropertyUtilityExt::SetColor(c, {1, 2, 3, 5}));
  EXPECT_EQ(c.a, 5);
}

TEST_F(BaseImageTest, UICircleQuads) {
  auto go = Engine::Get().CreateObject("circle");
  auto circle = go->AddComponent<LuaUsage::UICircle>();
  circle->rectTransform().SetSizeDelta({100, 100});
  circle->SetVerticesDirty();
  circle->Rebuild();
  const auto& mesh = circle->mesh();
  // 36 segments of 10 degrees give 37 quads, since both 0 and 360 degrees get one; each has 4
  // vertices and 6 indices for two triangles, so vertices[9 * 4 + 1] is the second corner of quad
  // 9.
  ASSERT_EQ(mesh.vertices.size(), 37u * 4u);
  ASSERT_EQ(mesh.indices.size(), 37u * 6u);
  // The first quad runs from the centre to (-50, 0) and back: no area.
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 0.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, -50.0f);
  // The uv maps the 100 by 100 rectangle to 0..1, so x = -50 gives 0 and y = 0 gives 0.5.
  EXPECT_FLOAT_EQ(mesh.vertices[1].uv0.x, 0.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[1].uv0.y, 0.5f);
  // Quad 9 (90 degrees): from the previous point to (0, -50).
  EXPECT_NEAR(mesh.vertices[9 * 4 + 1].position.x, 0.0f, 1e-4);
  EXPECT_NEAR(mesh.vertices[9 * 4 + 1].position.y, -50.0f, 1e-4);
  EXPECT_NEAR(mesh.vertices[9 * 4 + 1].uv0.y, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(mesh.vertices[9 * 4 + 2].position.x, 0.0f);

  circle->Rebuild();
  // 36 is already the current count, so nothing is marked.
  circle->SetSegments(36);
  EXPECT_FALSE(circle->verticesDirty());
  circle->SetSegments(0);
  EXPECT_TRUE(circle->verticesDirty());
  circle->Rebuild();
  EXPECT_TRUE(circle->mesh().vertices.empty());

  circle->thickness = 80.0f;
  circle->rectTransform().SetSizeDelta({60, 100});
  // The thickness is capped at half the width, 60 / 2, when the rectangle changes.
  EXPECT_FLOAT_EQ(circle->thickness, 30.0f);
}

}  // namespace
