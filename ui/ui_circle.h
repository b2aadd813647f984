// LuaUsage.UICircle: a filled disc of radius pivot x x width about the pivot, drawn on a raw
// image (textured by its texture): segments + 1 quads (previous point, point, centre, centre),
// the first degenerate. Fewer than one segment draws nothing; a rectangle of zero width or height
// maps every uv of that axis to 0.5. thickness is only clamped to 0..width / 2 when the rectangle's
// size changes.
#pragma once

#include <cstdint>

#include "engine/ui/image.h"

namespace LuaUsage {

class UICircle : public qz::engine::RawImage {
 public:
  static constexpr int FILL_PERCENT = 100;
  float thickness = 5.0f;
  std::int32_t _segments = 36;

  std::int32_t segments() const { return _segments; }
  // A different value marks the vertices dirty.
  void SetSegments(std::int32_t value);

  void OnRectTransformDimensionsChange() override;

 protected:
  void OnPopulateMesh(qz::engine::VertexHelper& vh) override;
};

}  // namespace LuaUsage
