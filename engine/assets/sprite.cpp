/*
 * Builds a sprite once its rectangle is known to have a positive size and to lie inside the
 * texture; the sprite shares the texture instead of copying its pixels.
 */
#include "engine/assets/sprite.h"

namespace qz::engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) throw std::invalid_argument("Sprite.Create: texture is null");
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.x + rect.width > static_cast<float>(texture->width()) ||
      rect.y + rect.height > static_cast<float>(texture->height())) {
    throw std::invalid_argument("Sprite.Create: the rectangle lies outside the texture");
  }
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixels_per_unit_ = pixelsPerUnit;
  // Read through texture_ because the parameter was moved from above. The sprite stores its own
  // string, so SetName does not rename the texture.
  s->name_ = s->texture_->name();
  return s;
}

}  // namespace qz::engine
