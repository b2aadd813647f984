/*
 * Registers the collider classes by name: the abstract Collider for lookup only, and BoxCollider
 * with its two scene fields.
 */
#include "engine/physics/physics_classes.h"

#include "engine/component_registry.h"
#include "engine/physics/box_collider.h"

namespace qz::engine {

void RegisterPhysicsClasses() {
  ComponentRegistry::RegisterLookupOnly<Collider>("Collider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

}  // namespace qz::engine
