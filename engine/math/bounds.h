// Bounds: an axis-aligned box given by its centre and its extents (half its size).
//
// Used for a mesh's box in its own space and a renderer's or a collider's box in world space.
// `==` is the vectors' approximate equality on the centre and the extents.
#pragma once

#include <algorithm>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace qz::engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size_) : center(center_), extents(size_ * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  void SetSize(Vector3 s) { extents = s * 0.5f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  // Grows the box to hold `p`.
  void Encapsulate(Vector3 p) {
    const Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  // Inside or on the surface.
  bool Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // The eight corners, min first; bit 0 of the index picks max x, bit 1 max y, bit 2 max z.
  Vector3 Corner(int i) const {
    const Vector3 lo = min(), hi = max();
    return {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  }
  // The axis-aligned box around this box carried by an affine matrix.
  Bounds Transformed(const Matrix4x4& m) const {
    Bounds out(m.MultiplyPoint3x4(Corner(0)), Vector3::zero);
    for (int i = 1; i < 8; ++i) out.Encapsulate(m.MultiplyPoint3x4(Corner(i)));
    return out;
  }

  friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

}  // namespace qz::engine
