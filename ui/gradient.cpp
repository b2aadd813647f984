/*
 * Expands the mesh to one vertex per index, measures its height range, colours each vertex by its
 * place in that range and refills the helper from the result.
 */
#include "ui/gradient.h"

#include <algorithm>

namespace LuaUsage {

void Gradient::ModifyMesh(qz::engine::VertexHelper& vh) {
  if (!IsActive()) return;
  // The triangle stream, read into a buffer that keeps its capacity from the last rebuild.
  auto& stream = stream_;
  stream.clear();
  const auto& vertices = vh.vertices();
  for (int i : vh.indices()) {
    if (i >= 0 && static_cast<std::size_t>(i) < vertices.size()) stream.push_back(vertices[static_cast<std::size_t>(i)]);
  }
  // Returning before Clear leaves a mesh without usable indices as it was.
  if (stream.empty()) return;
  float lo = stream.front().position.y;
  float hi = lo;
  for (const auto& v : stream) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  const float height = hi - lo;
  for (auto& v : stream) {
    // In a range of -10 to 10, y = 0 gives 0.5.
    const float t = height > 0.0f ? (v.position.y - lo) / height : 0.0f;
    v.color = qz::engine::Color32::Lerp(bottomColor, topColor, t);
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

}  // namespace LuaUsage
