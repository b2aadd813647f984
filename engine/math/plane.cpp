/*
 * Builds planes and tells which side points lie on and where a ray crosses.
 */
#include "engine/math/plane.h"

#include <cmath>

namespace qz::engine {

// `normal` is declared before `distance`, so it is already unit length when the Dot reads it.
Plane::Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : normal(Vector3::Cross(b - a, c - a).normalized()) {
  distance = -Vector3::Dot(normal, a);
}

bool Plane::SameSide(Vector3 a, Vector3 b) const {
  const float da = GetDistanceToPoint(a);
  const float db = GetDistanceToPoint(b);
  // A point exactly on the plane counts with the negative side.
  return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.direction, normal);
  const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (std::fabs(along) < 1e-6f) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  return enter > 0.0f;
}

}  // namespace qz::engine
