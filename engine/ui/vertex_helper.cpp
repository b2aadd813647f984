/*
 * Builds interface geometry as a vertex list plus a list of indices into it. Adding only appends,
 * and the bulk adds shift their indices by the number of vertices already present. Indices are
 * stored as given and checked when the geometry is read out, as a stream or into a mesh.
 */
#include "engine/ui/vertex_helper.h"

#include <stdexcept>
#include <string>

namespace qz::engine {

namespace {
// With a count of 0 every index fails, and the message gives the range as 0..-1.
void CheckIndex(int i, int count) {
  if (i < 0 || i >= count) {
    throw std::out_of_range("vertex index " + std::to_string(i) + " out of range 0.." + std::to_string(count - 1));
  }
}
}  // namespace

// The normal, tangent and remaining uv channels keep the UIVertex defaults.
void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  vertices_.push_back(v);
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent) {
  AddVert(position, color, uv0, uv1, Vector4(), Vector4(), normal, tangent);
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector4 uv2, Vector4 uv3,
                           Vector3 normal, Vector4 tangent) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  v.uv1 = uv1;
  v.uv2 = uv2;
  v.uv3 = uv3;
  v.normal = normal;
  v.tangent = tangent;
  vertices_.push_back(v);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  // Must be read before the insert, which raises the count by four. With one vertex present s is
  // 1, giving triangles (1, 2, 3) and (3, 4, 1).
  const int s = currentVertCount();
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
  AddTriangle(s, s + 1, s + 2);
  AddTriangle(s + 2, s + 3, s);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices) {
  const int s = currentVertCount();
  vertices_.insert(vertices_.end(), verts.begin(), verts.end());
  for (int i : indices) indices_.push_back(s + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  const int s = currentVertCount();
  vertices_.insert(vertices_.end(), stream.begin(), stream.end());
  // Whole triangles only: a trailing one or two entries are vertices without a triangle.
  const int whole = static_cast<int>(stream.size()) / 3 * 3;
  // Seven entries give whole = 7 / 3 * 3 = 6, so seven vertices are added but only six indices.
  for (int i = 0; i < whole; ++i) indices_.push_back(s + i);
}

std::vector<UIVertex> VertexHelper::GetUIVertexStream() const {
  std::vector<UIVertex> out;
  out.reserve(indices_.size());
  for (int i : indices_) {
    CheckIndex(i, currentVertCount());
    out.push_back(vertices_[static_cast<std::size_t>(i)]);
  }
  return out;
}

UIVertex VertexHelper::PopulateUIVertex(int i) const {
  CheckIndex(i, currentVertCount());
  return vertices_[static_cast<std::size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int i) {
  CheckIndex(i, currentVertCount());
  vertices_[static_cast<std::size_t>(i)] = v;
}

void VertexHelper::FillMesh(UiMesh& mesh) const {
  // All indices are checked before the mesh is touched, so a throw here leaves the caller's mesh
  // as it was.
  for (int i : indices_) CheckIndex(i, currentVertCount());
  mesh.vertices = vertices_;
  mesh.indices = indices_;
}

}  // namespace qz::engine
