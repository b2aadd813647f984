// VertexHelper: the vertex list a graphic builds and hands to its mesh effects on every rebuild.
//
// Two forms: indexed (vertices plus a triangle list; a quad adds four vertices and the triangles
// (s, s+1, s+2) and (s+2, s+3, s)) and the stream (every triangle's three vertices in turn, so a
// quad reads as six: 0, 1, 2, 2, 3, 0). GetUIVertexStream gives the stream of the current list;
// AddUIVertexTriangleStream adds one (one vertex per stream entry, triangles in order), which is
// how an effect that rewrote the stream puts it back after Clear.
//
// Out-of-range vertex indices throw std::out_of_range; AddTriangle does not check its indices
// (as the engine, it only stores them) but FillMesh refuses a triangle that names a missing vertex.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/ui_vertex.h"

namespace qz::engine {

// A built interface mesh: vertices and a triangle list (three indices per triangle).
struct UiMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

class VertexHelper {
 public:
  VertexHelper() = default;
  // Starts from a mesh (its vertices and triangles).
  explicit VertexHelper(const UiMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  void Clear() {
    vertices_.clear();
    indices_.clear();
  }

  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent);
  void AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector4 uv2, Vector4 uv3, Vector3 normal,
               Vector4 tangent);
  void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  // Four vertices in order and the quad's two triangles.
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
  // Vertices and a triangle list of indices into them (relative to the vertices added).
  void AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices);
  // One vertex per entry, every three entries a triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // The triangle stream of the current list.
  std::vector<UIVertex> GetUIVertexStream() const;

  UIVertex PopulateUIVertex(int i) const;
  void PopulateUIVertex(UIVertex& v, int i) const { v = PopulateUIVertex(i); }
  void SetUIVertex(const UIVertex& v, int i);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  // The mesh; std::out_of_range when a triangle names a vertex that is not there.
  void FillMesh(UiMesh& mesh) const;

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace qz::engine
