// Scripts' meshes, mesh filters and bounds, and the renderer and material members the 3-D
// companions need (material slots, world bounds, visibility, colour and main texture).
//
// Lists cross by copy: mesh.vertices gives a new table; change it and assign it back
// (mesh.vertices = v), as the engine's arrays are copies too.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <cstdint>
#include <memory>
#include <vector>

#include "binding/registry.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer.h"
#include "engine/assets/texture2d.h"
#include "engine/math/bounds.h"
#include "engine/math/value_types_lua.h"

namespace qz::engine {

void RegisterMeshLua(qz::lua::Registry& r) {
  using B = Bounds;
  using BoundsRef = std::shared_ptr<B>;
  const auto copy = [](const B& b) { return std::make_shared<B>(b); };
  r.Class<B>("Bounds")
      .Constructor([](Vector3 center, Vector3 size) { return std::make_shared<B>(center, size); })
      .Property("center", [](const B& b) { return b.center; }, [](B& b, Vector3 v) { b.center = v; })
      .Property("extents", [](const B& b) { return b.extents; }, [](B& b, Vector3 v) { b.extents = v; })
      .Property("size", &B::size, &B::SetSize)
      .Property("min", &B::min)
      .Property("max", &B::max)
      .Method("SetMinMax", &B::SetMinMax)
      .Method("Encapsulate", [](B& b, Vector3 p) { b.Encapsulate(p); })
      .Method("Contains", &B::Contains);

  r.Class<Mesh>("Mesh")
      .Constructor([] { return std::make_shared<Mesh>(); })
      .Property("name", &Mesh::name, &Mesh::SetName)
      .Property("vertices", &Mesh::vertices, &Mesh::SetVertices)
      .Property("vertexCount", &Mesh::vertexCount)
      .Property("uv", &Mesh::uv, &Mesh::SetUv)
      .Property("normals", &Mesh::normals, &Mesh::SetNormals)
      .Property("triangles", &Mesh::triangles, &Mesh::SetTriangles)
      .Property("bounds", [copy](const Mesh& m) { return copy(m.bounds()); },
                [](Mesh& m, const BoundsRef& b) { m.SetBounds(b ? *b : Bounds()); })
      .Method("RecalculateBounds", &Mesh::RecalculateBounds)
      .Method("RecalculateNormals", &Mesh::RecalculateNormals)
      .Method("Clear", &Mesh::Clear);

  r.Class<MeshFilter, Component>("MeshFilter")
      .Property("mesh", &MeshFilter::mesh, &MeshFilter::SetMesh)
      .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh);

  r.Extend<Renderer>()
      .Property("materials", &Renderer::materials, &Renderer::SetMaterials)
      .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
      .Property("bounds", [copy](const Renderer& x) { return copy(x.bounds()); })
      .Property("isVisible", &Renderer::isVisible);

  r.Extend<Material>()
      .Property("color", [](const Material& m) { return Color(m.color()); },
                [](Material& m, Color c) { m.SetColor(Color32(c)); })
      .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture);
}

}  // namespace qz::engine
