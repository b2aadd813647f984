// Helpers of the mesh effects over a graphic's vertex list.
//
// A text mesh comes in one of two forms: quads (four corners per glyph, triangles 0 1 2, 2 3 0)
// as the graphic builds it, or a plain triangle list (six vertices per glyph) once an effect such
// as the gradient refilled it. Stream entry i of either form is vertex indices[i], so writing an
// entry back through the index list is right for both: for quads it writes entries 6q + 0, 1, 2
// to corners 4q + 0, 1, 2 and 6q + 4 to 4q + 3 (entries 6q + 3 and 6q + 5 repeat corners 2 and 0
// with the same values).
#pragma once

#include <vector>

#include "engine/ui/vertex_helper.h"

namespace qz::ui {

// Writes stream entries [from, to] (clipped to the stream) back into `vh`.
void WriteBackStream(qz::engine::VertexHelper& vh, const std::vector<qz::engine::UIVertex>& stream, int from, int to);

// Vertices per glyph of the list: 6 for a plain triangle list, else 4.
int VerticesPerGlyph(const qz::engine::VertexHelper& vh);

}  // namespace qz::ui
