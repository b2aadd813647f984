#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {

// The slab test in the box's local space; the hit goes back to world space, where the distance is
// measured, so a scaled box gives world distances.
bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  ObjectHandle owner = gameObject();
  if (!owner || !(maxDistance > 0.0f)) return false;
  const Transform& t = owner->transform();
  const Vector3 o = t.worldToLocalMatrix().MultiplyPoint3x4(ray.origin);
  const Vector3 d = t.worldToLocalMatrix().MultiplyVector(ray.direction);
  const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  if (o.x >= lo.x && o.x <= hi.x && o.y >= lo.y && o.y <= hi.y && o.z >= lo.z && o.z <= hi.z) return false;

  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float oa = o[axis], da = d[axis];
    if (da == 0.0f) {
      if (oa < lo[axis] || oa > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - oa) / da, t1 = (hi[axis] - oa) / da;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (enterAxis < 0 || enter < 0.0f) return false;

  const Vector3 localPoint = o + d * enter;
  const Vector3 world = t.TransformPoint(localPoint);
  const float distance = (world - ray.origin).magnitude();
  if (distance > maxDistance) return false;
  Vector3 localNormal;
  localNormal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  // Normals carry by the inverse transpose; for a box face that is the face direction through the
  // rotation and the inverse scale.
  const Vector3 s = t.lossyScale();
  Vector3 n = localNormal;
  if (s[enterAxis] != 0.0f) n[enterAxis] /= s[enterAxis];
  hit.point = world;
  hit.normal = t.TransformDirection(n).normalized();
  hit.distance = distance;
  hit.collider = Handle<Collider>::From(const_cast<BoxCollider*>(this));
  return true;
}

Bounds BoxCollider::bounds() const {
  ObjectHandle owner = gameObject();
  const Bounds local(center, size);
  if (!owner) return local;
  return local.Transformed(owner->transform().localToWorldMatrix());
}

}  // namespace qz::engine
