#include "ui/circle_text.h"

#include <cmath>

#include "ui/mesh_stream.h"

void CircleText::ModifyMesh(qz::engine::VertexHelper& vh) {
  if (!IsActive() || radius == 0) return;
  constexpr float kHalfPi = 1.5707964f;
  constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
  const float r = static_cast<float>(radius);
  // Glyphs after a refill into a triangle list have six vertices (corners 0 1 2 2 3 0).
  const int per = qz::ui::VerticesPerGlyph(vh);
  const int glyphs = vh.currentVertCount() / per;
  for (int q = 0; q < glyphs; ++q) {
    const int base = q * per;
    const auto c0 = vh.PopulateUIVertex(base).position;
    const auto c2 = vh.PopulateUIVertex(base + 2).position;
    const float cx = (c0.x + c2.x) * 0.5f;
    const float cy = (c0.y + c2.y) * 0.5f;
    const float cz = (c0.z + c2.z) * 0.5f;
    const float a = kHalfPi - spaceCoff * cx / r;
    // M = T(r (cos a, sin a, 0)) x Rz(a in degrees - 90) x T(-c), then y += c.y - r.
    const float turn = (a * kRadToDeg - 90.0f) / kRadToDeg;
    const float cs = std::cos(turn);
    const float sn = std::sin(turn);
    const float tx = r * std::cos(a);
    const float ty = r * std::sin(a);
    for (int k = 0; k < per; ++k) {
      auto v = vh.PopulateUIVertex(base + k);
      const float x = v.position.x - cx;
      const float y = v.position.y - cy;
      v.position.x = cs * x - sn * y + tx;
      v.position.y = sn * x + cs * y + ty + (cy - r);
      v.position.z -= cz;
      vh.SetUIVertex(v, base + k);
    }
  }
}
