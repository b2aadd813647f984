// Collider: a shape that rays hit (Physics::Raycast). Only enabled colliders on objects active in
// the hierarchy take part. A ray that starts inside a collider does not hit it, as in the engine.
// Main-thread only.
#pragma once

#include "engine/component.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace qz::engine {

class Collider : public Component {
 public:
  // The first hit of `ray` within `maxDistance` (world units); false when there is none. Tests the
  // shape even when the collider is disabled (Physics::Raycast leaves those out).
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
  // The world box around the shape.
  virtual Bounds bounds() const = 0;
};

}  // namespace qz::engine
