// LuaUsage.Gradient: colours a graphic from bottomColor at its lowest vertex to topColor at its
// highest, replacing the graphic's own colour. It refills the mesh as a plain triangle list, so an
// effect after it sees six vertices per quad. A mesh whose vertices all lie at one height takes
// bottomColor.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/ui/base_mesh_effect.h"

namespace LuaUsage {

class Gradient : public qz::engine::BaseMeshEffect {
 public:
  qz::engine::Color32 topColor{255, 255, 255, 255};
  qz::engine::Color32 bottomColor{0, 0, 0, 255};

  qz::engine::Color Top() const { return topColor; }
  void SetTop(qz::engine::Color c) { topColor = c; }
  qz::engine::Color Bottom() const { return bottomColor; }
  void SetBottom(qz::engine::Color c) { bottomColor = c; }

  void ModifyMesh(qz::engine::VertexHelper& vh) override;

 private:
  std::vector<qz::engine::UIVertex> stream_;  // kept between rebuilds for its capacity
};

}  // namespace LuaUsage
