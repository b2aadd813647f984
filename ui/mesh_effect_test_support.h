// Glyph quads as the synthetic metric lays them out, for the mesh effects' tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/vertex_helper.h"

namespace qz::ui::testing {

// One glyph box: corners TL, TR, BR, BL, as a text label emits them.
inline std::array<qz::engine::UIVertex, 4> GlyphQuad(float left, float right, float bottom, float top) {
  std::array<qz::engine::UIVertex, 4> q{};
  q[0].position = {left, top, 0.0f};
  q[1].position = {right, top, 0.0f};
  q[2].position = {right, bottom, 0.0f};
  q[3].position = {left, bottom, 0.0f};
  return q;
}

// A row of `count` glyphs of `advance`, starting at `left`, between `bottom` and `top`.
inline void AddRow(qz::engine::VertexHelper& vh, int count, float left, float advance, float bottom, float top) {
  for (int i = 0; i < count; ++i) {
    vh.AddUIVertexQuad(GlyphQuad(left + advance * static_cast<float>(i), left + advance * static_cast<float>(i + 1),
                                 bottom, top));
  }
}

// x of the given corner of glyph q, reading the list as quads (4 per glyph) or triangles (6).
inline float CornerX(const qz::engine::VertexHelper& vh, int q, int corner, int perGlyph = 4) {
  // In the six-vertex form the corners 0, 1, 2, 3 sit at entries 0, 1, 2, 4.
  static constexpr std::array<int, 4> kSix = {0, 1, 2, 4};
  const int i = perGlyph == 4 ? q * 4 + corner : q * 6 + kSix[static_cast<std::size_t>(corner)];
  return vh.PopulateUIVertex(i).position.x;
}

}  // namespace qz::ui::testing
