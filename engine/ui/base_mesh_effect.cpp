/*
 * Finds the graphic on the effect's own object and marks its vertices dirty when the effect turns
 * on or off; without one, nothing happens.
 */
#include "engine/ui/base_mesh_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"

namespace qz::engine {

Graphic* BaseMeshEffect::graphic() const {
  const ObjectHandle o = gameObject();
  return o ? o->GetComponent<Graphic>().Get() : nullptr;
}

void BaseMeshEffect::OnEnable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace qz::engine
