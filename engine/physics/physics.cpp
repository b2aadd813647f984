/*
 * Answers ray queries by testing each eligible collider in the engine's object list; the
 * single-hit query takes the first entry of the sorted full list.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace qz::engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
  std::vector<RaycastHit> hits;
  for (const auto& object : Engine::Get().Objects(true)) {
    if (!object->activeInHierarchy() || object->pendingDestroy() || object->isTemplate()) continue;
    for (const auto& h : object->components()) {
      auto* c = dynamic_cast<Collider*>(h.Get());
      if (c == nullptr || !c->enabled() || c->pendingDestroy()) continue;
      RaycastHit hit;
      if (c->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    }
  }
  // Stable, so hits at equal distance keep the order in which the objects and their components
  // were walked.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// Writes `hit` only on success, so a miss leaves the caller's value as it was.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  auto hits = RaycastAll(ray, maxDistance);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace qz::engine
