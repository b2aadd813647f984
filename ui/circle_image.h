// CircleImage: a BaseImage drawn as a disc (fill) or a ring of `thickness`, over the share
// fillPercent of `segements` steps, counter-clockwise from the positive x axis about the pivot;
// the outer radius is the rectangle's width x pivot x. Its hit test follows the drawn outline
// (even-odd crossings over the last mesh's inner and then outer points); without a shown sprite
// every point hits, and before the first mesh none.
//
// Sound limits: fewer than one segment draws nothing; fillPercent counts as clamped to 0..1 (a
// value above 1 would wind the outline over itself); a rectangle of zero width or height maps
// every uv to the middle of the sprite's outer UV. Every frame thickness is clamped to
// 0..width / 2.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "ui/base_image.h"

class CircleImage : public BaseImage {
 public:
  float fillPercent = 1.0f;
  bool fill = true;
  float thickness = 5.0f;
  std::int32_t segements = 20;
  std::vector<qz::engine::Vector3> innerVertices;
  std::vector<qz::engine::Vector3> outterVertices;

  void Awake() override;
  void Update() override;
  bool IsRaycastLocationValid(qz::engine::Vector2 screenPoint, const qz::engine::Camera* eventCamera) const override;

  // The even-odd test of a local point against the point lists.
  bool ContainsLocalPoint(qz::engine::Vector2 p) const;

 protected:
  void OnPopulateMesh(qz::engine::VertexHelper& vh) override;
};
