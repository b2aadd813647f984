// RectTransformUtility: screen points against interface rectangles.
//
// A screen point is seen through `camera` (its screen ray) or, for null (an overlay canvas), along
// the ray from (x, y, -100) towards +z. The point on the rectangle's plane where that ray meets it
// is the hit; a plane the ray runs parallel to or behind the ray gives no hit (false, and the
// zero vector).
#pragma once

#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
  static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector3& worldPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  // The hit lies inside the rectangle (lower and left edges included, upper and right excluded).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
  // The screen point of a world point (through the camera, or x and y for null).
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace qz::engine
