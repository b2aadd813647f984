/*
 * Picks the texture and computes the layout size of a sprite image. Both are worked out from the
 * current sprites on each call, so a setter only has to mark the graphic dirty.
 */
#include "ui/base_image.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "ui/set_property_utility_ext.h"

void BaseImage::SetSprite(std::shared_ptr<qz::engine::Sprite> s) {
  if (SetPropertyUtilityExt::SetClass(m_Sprite, std::move(s))) SetAllDirty();
}

void BaseImage::SetOverrideSprite(std::shared_ptr<qz::engine::Sprite> s) {
  if (SetPropertyUtilityExt::SetClass(m_OverrideSprite, std::move(s))) SetAllDirty();
}

std::shared_ptr<qz::engine::Texture2D> BaseImage::mainTexture() const {
  const auto& shown = overrideSprite();
  // A sprite always has a texture here, but one that lost it draws white rather than nothing.
  if (!shown || !shown->texture()) return whiteTexture();
  return shown->texture();
}

float BaseImage::pixelsPerUnit() const {
  // The scale comes from m_Sprite even while an override is shown; only the rectangle follows the
  // override. A 200 pixel wide sprite at 200 per unit on a reference of 100 gives 2, hence width
  // 100.
  const float spritePixels = m_Sprite ? m_Sprite->pixelsPerUnit() : 100.0f;
  const auto* c = canvas();
  const float reference = c != nullptr ? c->referencePixelsPerUnit() : 100.0f;
  return spritePixels / reference;
}

namespace {
float SizeOver(float pixels, float perUnit) {
  // The negated test also catches NaN, which a plain <= 0 would let through; a zero reference can
  // give infinity.
  if (!(perUnit > 0.0f) || !std::isfinite(perUnit)) return 0.0f;
  return pixels / perUnit;
}
}  // namespace

float BaseImage::preferredWidth() const {
  const auto& shown = overrideSprite();
  return shown ? SizeOver(shown->rect().width, pixelsPerUnit()) : 0.0f;
}

float BaseImage::preferredHeight() const {
  const auto& shown = overrideSprite();
  return shown ? SizeOver(shown->rect().height, pixelsPerUnit()) : 0.0f;
}

bool BaseImage::IsRaycastLocationValid(qz::engine::Vector2, const qz::engine::Camera*) const { return true; }
