/*
 * Holds the geometry of a mesh and keeps its parts in step. Setters check their whole input before
 * storing it, so one that throws for bad input changes nothing. Vertices have to be set first,
 * because the other setters check against their count. SetTriangles refreshes the bounds, while
 * normals are rebuilt only by RecalculateNormals, which replaces those set before.
 */
#include "engine/assets/mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/math/vector3.h"

namespace qz::engine {
namespace {

// Returns -1 for an empty list, so a mesh without triangles accepts any number of vertices, even
// none.
std::int32_t HighestIndex(const std::vector<std::int32_t>& t) {
  std::int32_t top = -1;
  for (std::int32_t i : t) top = std::max(top, i);
  return top;
}

template <class V>
void FollowCount(std::vector<V>& channel, std::size_t count) {
  // An empty channel means unset and stays empty; only a filled one follows the vertex count.
  if (!channel.empty()) channel.resize(count);
}

}  // namespace

void Mesh::SetVertices(std::vector<Vector3> v) {
  // A highest index of 2 needs 3 vertices: with 2 vertices, 2 >= 2 throws.
  if (HighestIndex(triangles_) >= static_cast<std::int32_t>(v.size())) {
    throw std::invalid_argument(
        "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
        "triangles array.");
  }
  vertices_ = std::move(v);
  FollowCount(uv_, vertices_.size());
  FollowCount(normals_, vertices_.size());
}

void Mesh::SetUv(std::vector<Vector2> uv) {
  // An empty list is accepted and removes the channel.
  if (!uv.empty() && uv.size() != vertices_.size()) {
    throw std::invalid_argument(
        "Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
  }
  uv_ = std::move(uv);
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  if (!n.empty() && n.size() != vertices_.size()) {
    throw std::invalid_argument(
        "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
  }
  normals_ = std::move(n);
}

void Mesh::SetTriangles(std::vector<std::int32_t> t) {
  if (t.size() % 3 != 0) {
    throw std::invalid_argument("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
  }
  // RecalculateNormals indexes the vertices without checks and relies on this test, which
  // SetVertices upholds when the vertices are replaced.
  for (std::int32_t i : t) {
    if (i < 0 || i >= static_cast<std::int32_t>(vertices_.size())) {
      throw std::invalid_argument(
          "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: " +
          std::to_string(t.size()) + ", VertexCount: " + std::to_string(vertices_.size()));
    }
  }
  triangles_ = std::move(t);
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts as a zero-size box at the first vertex; starting from Bounds() would draw the origin
  // into the box.
  Bounds b(vertices_.front(), Vector3::zero);
  for (const Vector3& v : vertices_) b.Encapsulate(v);
  bounds_ = b;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sum(vertices_.size());
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const auto a = static_cast<std::size_t>(triangles_[i]);
    const auto b = static_cast<std::size_t>(triangles_[i + 1]);
    const auto c = static_cast<std::size_t>(triangles_[i + 2]);
    // Left unnormalised on purpose: its length is twice the triangle's area, which gives the
    // weighting. A right triangle with legs 2 and 3 adds a vector of length 6.
    const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  // Not Vector3::normalized(): its cut-off at 1e-5 would zero the normals of a finely divided mesh.
  for (Vector3& n : sum) {
    const float len = n.magnitude();
    // A zero sum, from a vertex without triangles or with only flat ones, stays zero rather than
    // being divided by 0.
    n = len > 0.0f ? n / len : Vector3::zero;
  }
  normals_ = std::move(sum);
}

// The name is kept.
void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  normals_.clear();
  triangles_.clear();
  bounds_ = Bounds();
}

}  // namespace qz::engine
