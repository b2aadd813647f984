/*
 * Checks that a rectangle covering the whole texture is accepted, while one that is too wide,
 * starts below zero, is empty or crosses the right edge (6 + 3 > 8) throws, as does a null
 * texture.
 */
#include "engine/assets/sprite.h"

#include <gtest/gtest.h>

namespace qz::engine {
namespace {

TEST(SpriteTest, RectMustLieInsideTexture) {
  auto t = std::make_shared<Texture2D>(8, 4);
  auto s = Sprite::Create(t, Rect{0, 0, 8, 4}, Vector2{0, 0});
  EXPECT_EQ(s->texture(), t);
  EXPECT_EQ(s->pivot(), (Vector2{0, 0}));
  for (Rect r : {Rect{0, 0, 9, 4}, Rect{-1, 0, 2, 2}, Rect{0, 0, 0, 4}, Rect{6, 2, 3, 2}}) {
    EXPECT_THROW(Sprite::Create(t, r, Vector2{}), std::invalid_argument);
  }
  EXPECT_THROW(Sprite::Create(nullptr, Rect{0, 0, 1, 1}, Vector2{}), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
