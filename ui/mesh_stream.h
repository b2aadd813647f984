// Helpers of the mesh effects over a graphic's vertex list.
//
// A text mesh comes in one of two forms: quads (four corners per glyph, triangles 0 1 2, 2 3 0)
// as the graphic builds it, or a plain triangle list (six vertices per glyph) once an effect such
// as the gradient refilled it. Stream entry i of either form is vertex indices[i], so writing an
// entry back through the index list is right for both: for quads it writes entries 6q + 0, 1, 2
// to corners 4q + 0, 1, 2 and 6q + 4 to 4q + 3 (entries 6q + 3 and 6q + 5 repeat corners 2 and 0
// with the same values). The spacing effects move x only, so they shift each entry's vertex in
// place (ShiftStreamX) instead of copying the stream.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/ui/vertex_helper.h"

namespace qz::ui {

// The horizontal shifts of a spacing effect without copying the stream: `originalX` holds each
// vertex's x as the stream was read (XOf), and stream entry i (for i in [from, to], clipped) moves
// its vertex to originalX + shift(i). The same as reading the stream, moving entries and writing
// them back, since an entry is a copy of its vertex and only x changes.
std::vector<float> XOf(const qz::engine::VertexHelper& vh);
template <class Shift>
void ShiftStreamX(qz::engine::VertexHelper& vh, const std::vector<float>& originalX, int from, int to, Shift shift) {
  const auto& indices = vh.indices();
  const int last = std::min<int>(to, static_cast<int>(indices.size()) - 1);
  for (int i = std::max(from, 0); i <= last; ++i) {
    const int v = indices[static_cast<std::size_t>(i)];
    if (v < 0 || v >= vh.currentVertCount()) continue;
    auto vertex = vh.PopulateUIVertex(v);
    vertex.position.x = originalX[static_cast<std::size_t>(v)] + shift(i);
    vh.SetUIVertex(vertex, v);
  }
}

// Vertices per glyph of the list: 6 for a plain triangle list, else 4.
int VerticesPerGlyph(const qz::engine::VertexHelper& vh);

}  // namespace qz::ui
