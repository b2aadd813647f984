// Image (a sprite) and RawImage (a texture with a uv rectangle): one quad over the rectangle.
//
// Image: uv from the sprite's outer UV (its rectangle in its texture, 0..1), the whole texture
// without a sprite; preferred size = the sprite's rectangle / pixelsPerUnit, where pixelsPerUnit
// is the sprite's pixels per unit over its canvas's referencePixelsPerUnit (100 without a
// canvas); 0 without a sprite. RawImage: uv from uvRect (default 0, 0, 1, 1); preferred size =
// the texture's size times uvRect's size, 0 without a texture. Both draw the white texture when
// they have none.
#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/math/rect.h"
#include "engine/math/vector4.h"
#include "engine/ui/graphic.h"

namespace qz::engine {

struct DataUtility {
  // (xMin, yMin, xMax, yMax) of the sprite's rectangle over its texture's size; zero for null.
  static Vector4 GetOuterUV(const Sprite* sprite);
};

class Image : public MaskableGraphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);
  float pixelsPerUnit() const;
  std::shared_ptr<Texture2D> mainTexture() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Sprite> sprite_;
};

class RawImage : public MaskableGraphic {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t);
  Rect uvRect() const { return uv_rect_; }
  void SetUvRect(Rect r);
  std::shared_ptr<Texture2D> mainTexture() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace qz::engine
