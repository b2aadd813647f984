/*
 * Tests a point against a rectangle whose width or height may be negative, by sorting each pair of
 * edges first.
 */
#include "engine/math/rect.h"

#include <algorithm>

namespace qz::engine {

bool Rect::Contains(Vector3 point, bool allowInverse) const {
  if (!allowInverse) return Contains(point);
  // A Rect(10, 5, -10, -5) has xMin 10 and xMax 0; sorted, x runs from 0 to 10.
  const float x0 = std::min(xMin(), xMax());
  const float x1 = std::max(xMin(), xMax());
  const float y0 = std::min(yMin(), yMax());
  const float y1 = std::max(yMin(), yMax());
  return point.x >= x0 && point.x < x1 && point.y >= y0 && point.y < y1;
}

}  // namespace qz::engine
