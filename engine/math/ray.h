// Ray: a half-line from `origin` along the unit vector `direction`.
#pragma once

#include "engine/math/vector3.h"

namespace qz::engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // `direction` is normalised.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  void SetDirection(Vector3 d) { direction = d.normalized(); }
  // The point `distance` units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace qz::engine
