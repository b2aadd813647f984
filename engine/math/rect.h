// Rect: an axis-aligned rectangle by its corner (x, y) and size (width, height).
//
// xMin/yMin are the corner, xMax/yMax the corner plus the size; setting one edge keeps the
// opposite edge where it is. Contains takes points with xMin <= x < xMax and yMin <= y < yMax
// (with `allowInverse`, a negative width or height is taken as its mirror). `==` is exact.
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr void SetXMin(float v) {
    const float max = xMax();
    x = v;
    width = max - x;
  }
  constexpr void SetYMin(float v) {
    const float max = yMax();
    y = v;
    height = max - y;
  }
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }

  constexpr Vector2 position() const { return {x, y}; }
  constexpr void SetPosition(Vector2 p) {
    x = p.x;
    y = p.y;
  }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr void SetSize(Vector2 s) {
    width = s.x;
    height = s.y;
  }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Moves the rectangle so that its centre is `c` (the size stays).
  constexpr void SetCenter(Vector2 c) {
    x = c.x - width / 2.0f;
    y = c.y - height / 2.0f;
  }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  constexpr void Set(float x_, float y_, float w, float h) {
    x = x_;
    y = y_;
    width = w;
    height = h;
  }

  bool Contains(Vector2 point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // The z of the point is ignored.
  bool Contains(Vector3 point) const { return Contains(Vector2(point.x, point.y)); }
  bool Contains(Vector3 point, bool allowInverse) const;
  // True when the two rectangles share some area.
  bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }

  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace qz::engine
