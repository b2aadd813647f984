// Mesh: vertex positions with their texture coordinates and normals, and a triangle list (three
// indices per triangle, listed as the engine lists them: clockwise seen from the front).
//
// Channels: `uv` and `normals` are empty or hold one entry per vertex. Setting vertices of a new
// count resizes them (new entries zero, kept ones kept), as the engine's other channels follow the
// vertex count. Normals are computed only when asked (RecalculateNormals), bounds when asked
// (RecalculateBounds) and when triangles are set, so a change of the vertices alone shows in them
// after the call.
//
// Errors (std::invalid_argument, the message the engine gives):
//   - vertices fewer than the triangles reference: "Mesh.vertices is too small. The supplied
//     vertex array has less vertices than are referenced by the triangles array." (nothing set);
//   - uv or normals of another count: "Mesh.uv is out of bounds. The supplied array needs to be the
//     same size as the Mesh.vertices array." (".normals" likewise);
//   - a triangle list whose length is not a multiple of 3 or with an index outside the vertices:
//     "Failed setting triangles. ..." (nothing set).
//
// A mesh is an asset held by shared_ptr (shared between filters unless copied). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {

class Mesh {
 public:
  Mesh() = default;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> v);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUv(std::vector<Vector2> uv);
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> n);
  const std::vector<std::int32_t>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<std::int32_t> t);

  // The box in the mesh's own space, as last computed (set on its own, or by RecalculateBounds).
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  // The smallest box holding every vertex (zero at the origin with no vertex).
  void RecalculateBounds();
  // Each vertex's normal: the normalised sum of the (area-weighted) normals of the triangles that
  // use that vertex index; vertices sharing a place but not an index keep their own. A vertex of
  // no triangle gets zero.
  void RecalculateNormals();
  // Drops every vertex, channel and triangle.
  void Clear();

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Vector3> normals_;
  std::vector<std::int32_t> triangles_;
  Bounds bounds_;
};

}  // namespace qz::engine
