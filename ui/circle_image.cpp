/*
 * Builds a disc or ring mesh and answers hit tests from the same geometry. OnPopulateMesh sends
 * each rim point both to the vertex helper and to the point lists, and ContainsLocalPoint reads
 * only those lists, so a changed field affects hits only after the next mesh rebuild. Awake
 * empties the lists, and Update keeps the thickness within the current rectangle.
 */
#include "ui/circle_image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math_util.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"

using qz::engine::Vector2;
using qz::engine::Vector3;
using qz::engine::Vector4;

void CircleImage::Awake() {
  BaseImage::Awake();
  innerVertices.clear();
  outterVertices.clear();
}

void CircleImage::Update() {
  const float width = GetPixelAdjustedRect().width;
  // The max is applied last, so even a negative width yields 0.
  thickness = std::max(0.0f, std::min(thickness, width / 2.0f));
}

void CircleImage::OnPopulateMesh(qz::engine::VertexHelper& vh) {
  vh.Clear();
  innerVertices.clear();
  outterVertices.clear();
  if (segements < 1) return;

  // NaN has to be replaced before the cast below, because converting it to int is undefined.
  const float share = std::isnan(fillPercent) ? 0.0f : qz::engine::math::Clamp01(fillPercent);
  // Truncates to whole steps: 0.99 of 20 segments is 19.8, so 19 points.
  const int n = static_cast<int>(share * static_cast<float>(segements));  // in single precision
  const float step = 2.0f * qz::engine::math::kPi / static_cast<float>(segements);
  const auto rect = GetPixelAdjustedRect();
  const float width = rect.width;
  const float height = rect.height;
  const float outer = width * rectTransform().pivot().x;
  const float inner = outer - thickness;

  const Vector4 uv = overrideSprite() ? qz::engine::DataUtility::GetOuterUV(overrideSprite().get()) : Vector4{};
  const float uMid = (uv.x + uv.z) / 2.0f;
  const float vMid = (uv.y + uv.w) / 2.0f;
  const float uScale = width != 0.0f ? (uv.z - uv.x) / width : 0.0f;
  const float vScale = height != 0.0f ? (uv.w - uv.y) / height : 0.0f;
  const qz::engine::Color32 colour = color();
  auto add = [&](float x, float y) {
    vh.AddVert(Vector3{x, y, 0.0f}, colour, Vector4{uMid + x * uScale, vMid + y * vScale, 0.0f, 0.0f});
  };
  const bool closed = fillPercent == 1.0f;

  float angle = 0.0f;
  if (fill) {
    add(0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
      const Vector3 p{outer * std::cos(angle), outer * std::sin(angle), 0.0f};
      add(p.x, p.y);
      outterVertices.push_back(p);
      angle += step;
    }
    // The centre is vertex 0 and the rim starts at vertex 1, so n rim points give n - 1 triangles.
    for (int i = 1; i < n; ++i) vh.AddTriangle(i, 0, i + 1);
    if (closed && n >= 1) vh.AddTriangle(n, 0, 1);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    const Vector3 in{inner * cs, inner * sn, 0.0f};
    const Vector3 out{outer * cs, outer * sn, 0.0f};
    add(in.x, in.y);
    innerVertices.push_back(in);
    add(out.x, out.y);
    outterVertices.push_back(out);
    angle += step;
  }
  // Vertices alternate inner (even) and outer (odd), so v advances one pair at a time: n = 4 gives
  // v = 0, 2, 4, and n below 2 gives none.
  for (int v = 0; v <= 2 * n - 4; v += 2) {
    vh.AddTriangle(v + 1, v, v + 3);
    vh.AddTriangle(v, v + 2, v + 3);
  }
  if (closed && n >= 1) {
    vh.AddTriangle(2 * n - 1, 2 * n - 2, 1);
    vh.AddTriangle(2 * n - 2, 0, 1);
  }
}

bool CircleImage::ContainsLocalPoint(Vector2 p) const {
  int crossings = 0;
  for (const auto* list : {&innerVertices, &outterVertices}) {
    const std::size_t count = list->size();
    for (std::size_t i = 0; i < count; ++i) {
      const Vector3& a = (*list)[i];
      const Vector3& b = (*list)[(i + 1) % count];
      // Half-open in y: an outline passing through a corner at p.y is counted once there, and a
      // horizontal edge is skipped, so the division below never has a zero divisor.
      if ((a.y <= p.y && b.y > p.y) || (a.y > p.y && b.y <= p.y)) {
        if (a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x) > p.x) ++crossings;
      }
    }
  }
  // From a ring's hole the ray crosses both outlines, 2 in all, which counts as outside.
  return crossings % 2 == 1;
}

bool CircleImage::IsRaycastLocationValid(Vector2 screenPoint, const qz::engine::Camera* eventCamera) const {
  if (!overrideSprite()) return true;
  Vector2 local;
  // A ray that never meets the image's plane is no hit (not a hit at the centre).
  if (!qz::engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera,
                                                                            local)) {
    return false;
  }
  return ContainsLocalPoint(local);
}
