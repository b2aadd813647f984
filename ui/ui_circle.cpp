/*
 * Builds the disc as a fan of quads around the origin, one for each step of the angle.
 */
#include "ui/ui_circle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/math_util.h"

namespace LuaUsage {

using qz::engine::UIVertex;
using qz::engine::Vector2;
using qz::engine::Vector3;
using qz::engine::Vector4;

void UICircle::SetSegments(std::int32_t value) {
  if (value == _segments) return;
  _segments = value;
  SetVerticesDirty();
}

void UICircle::OnRectTransformDimensionsChange() {
  RawImage::OnRectTransformDimensionsChange();
  const float width = GetPixelAdjustedRect().width;
  // The field itself is overwritten, so a rectangle that shrinks and grows again does not bring
  // the old thickness back. The outer max keeps a negative width from giving a negative result.
  thickness = std::max(0.0f, std::min(thickness, width / 2.0f));
}

void UICircle::OnPopulateMesh(qz::engine::VertexHelper& vh) {
  vh.Clear();
  if (_segments < 1) return;
  const auto rect = GetPixelAdjustedRect();
  const float width = rect.width;
  const float height = rect.height;
  // With pivot x 0.5 and width 100, r is -50: the sign only makes the outline start on the left.
  const float r = -(rectTransform().pivot().x * width);
  const float step = 2.0f * qz::engine::math::kPi / static_cast<float>(_segments);
  const qz::engine::Color32 colour = color();
  auto corner = [&](Vector2 p) {
    UIVertex v = UIVertex::simpleVert();
    v.color = colour;
    v.position = Vector3{p.x, p.y, 0.0f};
    // For that disc x = -50 maps to 0 and x = 50 to 1.
    v.uv0 = Vector4{width != 0.0f ? p.x / width + 0.5f : 0.5f, height != 0.0f ? p.y / height + 0.5f : 0.5f, 0.0f, 0.0f};
    return v;
  };
  Vector2 previous{0.0f, 0.0f};
  float angle = 0.0f;
  // The last step, k = _segments, returns to the first point and closes the disc.
  for (int k = 0; k <= _segments; ++k) {
    const Vector2 p{r * std::cos(angle), r * std::sin(angle)};
    vh.AddUIVertexQuad(std::array<UIVertex, 4>{corner(previous), corner(p), corner({0.0f, 0.0f}), corner({0.0f, 0.0f})});
    previous = p;
    angle += step;
  }
}

}  // namespace LuaUsage
