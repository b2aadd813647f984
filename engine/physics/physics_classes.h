// Start-up registration of the physics classes: BoxCollider (scene fields `center`, `size`,
// `enabled`) in the component registry. Call once at start (RegisterEverything); calling it again
// changes nothing.
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {

void RegisterPhysicsClasses();

// Script-facing: Physics.Raycast(ray [, maxDistance]) -> hit?, RaycastHit (the out parameter as
// the second result; point, normal, distance, collider, transform, gameObject),
// Physics.RaycastAll(ray [, maxDistance]) -> list of RaycastHit, Collider (bounds, Raycast(ray,
// maxDistance) -> hit?, RaycastHit), BoxCollider (center, size). Add with
// qz::lua::Bindings::Add(&RegisterPhysicsLua) after RegisterEngineLua.
void RegisterPhysicsLua(qz::lua::Registry& r);

}  // namespace qz::engine
