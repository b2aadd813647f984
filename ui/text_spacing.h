// TextSpacing: widens the gap between the letters of the text label beside it; the first letter of
// each line stays, letter p of a line moves right by _textSpacing x p.
// Without a text label the rebuild logs "Missing Text component" and leaves the mesh as built.
#pragma once

#include "engine/ui/base_mesh_effect.h"

class TextSpacing : public qz::engine::BaseMeshEffect {
 public:
  float _textSpacing = 1.0f;

  void ModifyMesh(qz::engine::VertexHelper& vh) override;
};
