// LetterSpacing: widens the gap between letters by Spacing while keeping the label's alignment:
// left-anchored lines grow to the right, centred ones about their middle, right-anchored ones to
// the left (the last letter stays). Without a text label the rebuild logs "Missing Text component".
#pragma once

#include "engine/ui/base_mesh_effect.h"
#include "ui/line.h"

class LetterSpacing : public qz::engine::BaseMeshEffect {
 public:
  enum class HorizontalAligmentType { Left = 0, Center = 1, Right = 2 };
  // The same shape as ::Line.
  class Line : public ::Line {
   public:
    using ::Line::Line;
  };

  float Spacing = 1.0f;

  void ModifyMesh(qz::engine::VertexHelper& vh) override;

  // The shift of letter `p` of a line of `n` letters, in units of Spacing.
  static float Shift(HorizontalAligmentType alignment, int p, int n);
};
