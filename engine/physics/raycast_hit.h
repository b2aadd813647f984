// RaycastHit: where a ray met a collider.
#pragma once

#include "engine/handle.h"
#include "engine/math/vector3.h"

namespace qz::engine {

class Collider;

struct RaycastHit {
  Vector3 point;        // world point of the hit
  Vector3 normal;       // world normal of the face hit
  float distance = 0;   // from the ray's origin, in world units
  Handle<Collider> collider;
};

}  // namespace qz::engine
