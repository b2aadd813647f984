// CircleText: bends a text along an arc. A glyph whose centre is d from x = 0 travels the arc
// length spaceCoff x d (clockwise for positive d) along a circle of `radius` whose centre lies
// `radius` below the glyph's centre line, and turns with it. `radius` 0 leaves the mesh alone.
#pragma once

#include <cstdint>

#include "engine/ui/base_mesh_effect.h"

class CircleText : public qz::engine::BaseMeshEffect {
 public:
  std::int32_t radius = 100;
  float spaceCoff = 1.0f;

  void ModifyMesh(qz::engine::VertexHelper& vh) override;
};
