#include "ui/mesh_stream.h"

#include <algorithm>

namespace qz::ui {

void WriteBackStream(qz::engine::VertexHelper& vh, const std::vector<qz::engine::UIVertex>& stream, int from, int to) {
  const auto& indices = vh.indices();
  const int last = std::min<int>(to, static_cast<int>(std::min(stream.size(), indices.size())) - 1);
  for (int i = std::max(from, 0); i <= last; ++i) {
    const int v = indices[static_cast<std::size_t>(i)];
    if (v >= 0 && v < vh.currentVertCount()) vh.SetUIVertex(stream[static_cast<std::size_t>(i)], v);
  }
}

int VerticesPerGlyph(const qz::engine::VertexHelper& vh) {
  return vh.currentIndexCount() == vh.currentVertCount() ? 6 : 4;
}

}  // namespace qz::ui
