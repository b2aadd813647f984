// Plane: the points p with Dot(normal, p) + distance == 0 (`normal` of unit length).
#pragma once

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace qz::engine {

struct Plane {
  Vector3 normal{0.0f, 0.0f, 1.0f};
  float distance = 0.0f;

  Plane() = default;
  // The plane through `point` facing `inNormal` (normalised).
  Plane(Vector3 inNormal, Vector3 point);
  // The plane facing `inNormal` (normalised) at `d` from the origin along the normal's opposite.
  Plane(Vector3 inNormal, float d);
  // The plane through three points with normal = Normalize(Cross(b - a, c - a)).
  Plane(Vector3 a, Vector3 b, Vector3 c);

  // Signed distance (positive on the normal's side).
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool SameSide(Vector3 a, Vector3 b) const;
  Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
  void Flip() {
    normal = -normal;
    distance = -distance;
  }
  // True when the ray meets the plane in front of its origin; `enter` is then the distance along
  // the ray. A ray parallel to the plane gives false with `enter` 0; a plane behind the ray gives
  // false with `enter` the (negative) distance behind.
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace qz::engine
