// BaseMeshEffect: a component that changes its graphic's vertex list on every rebuild.
//
// ModifyMesh runs in the canvas phase after the graphic's fill, for each active effect in
// component order. Enabling or disabling an effect marks the graphic's vertices; changing an
// effect's own values marks nothing, so an effect whose values changed calls
// graphic()->SetVerticesDirty() (scripts too).
#pragma once

#include "engine/component.h"
#include "engine/ui/vertex_helper.h"

namespace qz::engine {

class Graphic;

class BaseMeshEffect : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // Active and enabled.
  virtual bool IsActive() const { return isActiveAndEnabled(); }
  virtual void ModifyMesh(VertexHelper& vh) = 0;
  // The graphic on the same object, null when none.
  Graphic* graphic() const;
};

}  // namespace qz::engine
