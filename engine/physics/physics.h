// Physics: ray queries against the scene's colliders.
//
// Raycast gives the nearest hit within maxDistance (world units, default unlimited) among the
// enabled colliders on objects active in the hierarchy (templates and objects pending destruction
// left out); on a tie the collider made first wins. Main-thread only.
#pragma once

#include <limits>
#include <vector>

#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace qz::engine {

class Physics {
 public:
  Physics() = delete;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
};

}  // namespace qz::engine
