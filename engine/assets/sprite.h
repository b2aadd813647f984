// Sprite: a rectangle of a texture with a pivot, as the interface images draw it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/geometry.h"
#include "engine/assets/texture2d.h"

namespace qz::engine {

class Sprite {
 public:
  // `rect` in pixels of `texture` (it must lie inside it), `pivot` normalised (0, 0 = lower-left
  // corner, 0.5, 0.5 = centre). Throws std::invalid_argument for a null texture or a rectangle
  // outside it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  // Normalised pivot as given to Create.
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixels_per_unit_ = 100.0f;
  std::string name_;
};

}  // namespace qz::engine
