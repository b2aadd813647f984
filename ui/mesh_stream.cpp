/*
 * Saves the x values that spacing shifts start from, and tells the two mesh forms apart by their
 * counts: a quad has 6 indices for 4 vertices, a plain triangle list as many of one as of the
 * other.
 */
#include "ui/mesh_stream.h"

#include <algorithm>

namespace qz::ui {

std::vector<float> XOf(const qz::engine::VertexHelper& vh) {
  std::vector<float> xs;
  xs.reserve(vh.vertices().size());
  for (const auto& v : vh.vertices()) xs.push_back(v.position.x);
  return xs;
}

int VerticesPerGlyph(const qz::engine::VertexHelper& vh) {
  return vh.currentIndexCount() == vh.currentVertCount() ? 6 : 4;
}

}  // namespace qz::ui
