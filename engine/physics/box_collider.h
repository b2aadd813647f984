// BoxCollider: a box in its object's local space (centre and size, as the scene or a script sets
// them), carried by the object's transform (rotation and scale included).
#pragma once

#include "engine/physics/collider.h"

namespace qz::engine {

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1.0f, 1.0f, 1.0f};

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
  Bounds bounds() const override;
};

}  // namespace qz::engine
