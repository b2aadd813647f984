// Scripts' ray queries and colliders.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "binding/registry.h"
#include "engine/math/value_types_lua.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_classes.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {

namespace {

using HitRef = std::shared_ptr<RaycastHit>;

// The engine's `out RaycastHit` comes back as the second result (an empty hit when nothing was hit).
std::tuple<bool, HitRef> Cast(const Ray& ray, std::optional<float> maxDistance) {
  // Made anew for each call, so a script can keep one result while it casts again.
  auto hit = std::make_shared<RaycastHit>();
  // Without a maxDistance the reach is unlimited. On a miss the hit stays as constructed, with
  // distance 0 and no collider.
  const bool ok = Physics::Raycast(ray, *hit, maxDistance.value_or(Physics::kInfinity));
  return {ok, hit};
}

// Gives an empty handle when the hit has no collider, so scripts can read the properties of a
// missed hit.
ObjectHandle OwnerOf(const RaycastHit& h) {
  const Collider* c = h.collider.Get();
  return c != nullptr ? c->gameObject() : ObjectHandle();
}

}  // namespace

// Scripts hold hits by shared pointer. Point, normal and distance can be written; collider,
// gameObject and transform are read-only, and the last two are worked out from the collider at
// each read.
void RegisterPhysicsLua(qz::lua::Registry& r) {
  using H = RaycastHit;
  r.Class<H>("RaycastHit")
      .Constructor([] { return std::make_shared<H>(); })
      .Property("point", [](const H& h) { return h.point; }, [](H& h, Vector3 v) { h.point = v; })
      .Property("normal", [](const H& h) { return h.normal; }, [](H& h, Vector3 v) { h.normal = v; })
      .Property("distance", [](const H& h) { return h.distance; }, [](H& h, float v) { h.distance = v; })
      .Property("collider", [](const H& h) { return h.collider; })
      .Property("gameObject", [](const H& h) { return OwnerOf(h); })
      .Property("transform", [](const H& h) -> Handle<Transform> {
        // The owner is checked first, since a missed hit has no object to take a transform from.
        ObjectHandle o = OwnerOf(h);
        return o ? Handle<Transform>::From(&o->transform()) : Handle<Transform>();
      });

  r.Class<Physics>("Physics")
      .StaticMethod("Raycast", &Cast)
      .StaticMethod("RaycastAll", [](const Ray& ray, std::optional<float> maxDistance) {
        std::vector<HitRef> out;
        // Each hit is copied into a shared pointer of its own, because the vector looped over is a
        // temporary; the nearest-first order is kept.
        for (const auto& h : Physics::RaycastAll(ray, maxDistance.value_or(Physics::kInfinity))) {
          out.push_back(std::make_shared<H>(h));
        }
        return out;
      });

  // This Raycast asks the one shape directly, so unlike Physics.Raycast it does not look at
  // whether the collider is enabled, and its maxDistance is not optional. `bounds` is a fresh copy
  // at each read.
  r.Class<Collider, Component>("Collider")
      .Property("bounds", [](const Collider& c) { return std::make_shared<Bounds>(c.bounds()); })
      .Method("Raycast", [](const Collider& c, const Ray& ray, float maxDistance) {
        auto hit = std::make_shared<H>();
        const bool ok = c.Raycast(ray, *hit, maxDistance);
        return std::make_tuple(ok, hit);
      });
  // The getters return copies: changing a component of a vector that was read leaves the box as it
  // was, so a script has to assign the whole vector.
  r.Class<BoxCollider, Collider>("BoxCollider")
      .Property("center", [](const BoxCollider& b) { return b.center; }, [](BoxCollider& b, Vector3 v) { b.center = v; })
      .Property("size", [](const BoxCollider& b) { return b.size; }, [](BoxCollider& b, Vector3 v) { b.size = v; });
}

}  // namespace qz::engine
