// BaseImage: a plain sprite image with layout sizes, lighter than the engine's Image. It draws the
// graphic's default quad with the shown sprite's texture (the override sprite when set, else the
// sprite); every point of its rectangle hits.
//
// pixelsPerUnit = (the sprite's pixels per unit, 100 without one) / (the canvas's reference pixels
// per unit, 100 without a canvas); preferred size = the shown sprite's rectangle / pixelsPerUnit
// (0 without a shown sprite or with a pixelsPerUnit that is not a positive number).
// Setting either sprite to another value marks the whole graphic dirty; the same value marks
// nothing.
#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raycast_filter.h"

class BaseImage : public qz::engine::MaskableGraphic, public qz::engine::CanvasRaycastFilter {
 public:
  std::shared_ptr<qz::engine::Sprite> m_Sprite;
  std::shared_ptr<qz::engine::Sprite> m_OverrideSprite;

  const std::shared_ptr<qz::engine::Sprite>& sprite() const { return m_Sprite; }
  void SetSprite(std::shared_ptr<qz::engine::Sprite> s);
  // Reads the shown sprite; writes the override.
  const std::shared_ptr<qz::engine::Sprite>& overrideSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }
  void SetOverrideSprite(std::shared_ptr<qz::engine::Sprite> s);

  std::shared_ptr<qz::engine::Texture2D> mainTexture() const override;
  float pixelsPerUnit() const;

  void OnBeforeSerialize() {}
  void OnAfterDeserialize() {}
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }
  int layoutPriority() const override { return 0; }

  bool IsRaycastLocationValid(qz::engine::Vector2 screenPoint, const qz::engine::Camera* eventCamera) const override;
};
