/*
 * Gives the two graphics their texture, preferred size and mesh. OnPopulateMesh works out a uv
 * rectangle, from the sprite or from uv_rect_, and both classes pass it to Quad, which writes the
 * vertices. mainTexture falls back to the white texture, so a graphic with nothing set still has a
 * texture to draw its rectangle with.
 */
#include "engine/ui/image.h"

#include "engine/ui/canvas.h"

namespace qz::engine {

namespace {
// uv holds the low corner in x, y and the high corner in z, w. The triangle indices count from 0,
// so they are right only because Clear empties the helper first.
void Quad(VertexHelper& vh, const Rect& r, Color32 c, Vector4 uv) {
  vh.Clear();
  vh.AddVert(Vector3(r.xMin(), r.yMin()), c, Vector4(uv.x, uv.y));
  vh.AddVert(Vector3(r.xMin(), r.yMax()), c, Vector4(uv.x, uv.w));
  vh.AddVert(Vector3(r.xMax(), r.yMax()), c, Vector4(uv.z, uv.w));
  vh.AddVert(Vector3(r.xMax(), r.yMin()), c, Vector4(uv.z, uv.y));
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}
}  // namespace

// A 32 by 16 rectangle at (16, 8) in a 64 by 32 texture gives (0.25, 0.25, 0.75, 0.75).
Vector4 DataUtility::GetOuterUV(const Sprite* sprite) {
  if (sprite == nullptr || !sprite->texture()) return {};
  const float w = static_cast<float>(sprite->texture()->width());
  const float h = static_cast<float>(sprite->texture()->height());
  const Rect& r = sprite->rect();
  return {r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h};
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  // Compares pointers, so setting the same sprite again after editing it marks nothing dirty.
  if (s == sprite_) return;
  sprite_ = std::move(s);
  SetAllDirty();
}

float Image::pixelsPerUnit() const {
  const float sprite = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  const float ppu = sprite / reference;
  // A sprite or canvas value of 0 would make the preferred size infinite: take 1 unit a pixel.
  return ppu > 0.0f ? ppu : 1.0f;
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
  return sprite_ && sprite_->texture() ? sprite_->texture() : whiteTexture();
}

float Image::preferredWidth() const { return sprite_ ? sprite_->rect().width / pixelsPerUnit() : 0.0f; }
float Image::preferredHeight() const { return sprite_ ? sprite_->rect().height / pixelsPerUnit() : 0.0f; }

void Image::OnPopulateMesh(VertexHelper& vh) {
  const Vector4 uv = sprite_ ? DataUtility::GetOuterUV(sprite_.get()) : Vector4(0, 0, 1, 1);
  Quad(vh, GetPixelAdjustedRect(), color(), uv);
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  SetAllDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uv_rect_) return;
  uv_rect_ = r;
  SetVerticesDirty();
}

std::shared_ptr<Texture2D> RawImage::mainTexture() const { return texture_ ? texture_ : whiteTexture(); }

float RawImage::preferredWidth() const {
  // The uv width scales the result: half of a texture 64 pixels wide prefers 32, and a uv width of
  // 2 prefers 128.
  return texture_ ? static_cast<float>(texture_->width()) * uv_rect_.width : 0.0f;
}
float RawImage::preferredHeight() const {
  return texture_ ? static_cast<float>(texture_->height()) * uv_rect_.height : 0.0f;
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  const Rect& u = uv_rect_;
  Quad(vh, GetPixelAdjustedRect(), color(), Vector4(u.xMin(), u.yMin(), u.xMax(), u.yMax()));
}

}  // namespace qz::engine
