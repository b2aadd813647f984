// UIVertex: one vertex of an interface mesh, as mesh effects see and change it.
#pragma once

#include "engine/math/color32.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace qz::engine {

struct UIVertex {
  Vector3 position;
  Vector3 normal{0.0f, 0.0f, -1.0f};
  Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0;
  Vector4 uv1;
  Vector4 uv2;
  Vector4 uv3;

  // A white vertex at the origin with the default normal and tangent.
  static UIVertex simpleVert() { return {}; }
};

}  // namespace qz::engine
