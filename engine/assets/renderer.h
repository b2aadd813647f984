// Components that draw a mesh with a material: the renderers of meshes, skinned meshes and
// particles. (The interface graphics are in engine/ui/.)
//
// Renderer::material() gives the renderer its own copy of the shared material on first use;
// sharedMaterial() is the one shared. A renderer has material slots, each drawn over the whole
// mesh in order: material()/sharedMaterial() are slot 0, materials()/sharedMaterials() all of them
// (materials() makes the own copy of every slot that has none yet).
//
// bounds() is the world box of the mesh it draws (its object's MeshFilter mesh, carried by the
// object's transform). Visibility (renderer_visibility.h): isVisible() turns true in the canvas
// phase of a frame in which the world box lies in any enabled camera's view, and false when it
// lies in none or the renderer is disabled; each change reaches the components of its object as
// the methods "OnBecameVisible" / "OnBecameInvisible" (Component::DefineMethod).
//
// Main-thread only, like every component.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/material.h"
#include "engine/component.h"
#include "engine/math/bounds.h"

namespace qz::engine {

class Renderer : public Component {
 public:
  using MaterialList = std::vector<std::shared_ptr<Material>>;

  // This renderer's own material (a copy of the shared one, made on first use); null when the
  // renderer has no material.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m);
  std::shared_ptr<Material> sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // Every slot's own material, copied on first use (null where the slot has no material).
  MaterialList materials();
  void SetMaterials(MaterialList m);
  const MaterialList& sharedMaterials() const { return shared_; }
  void SetSharedMaterials(MaterialList m);

  // The world box of the drawn mesh; a zero box at the object's position without a mesh.
  Bounds bounds() const;
  // Whether a mesh with vertices is there to draw.
  bool hasMesh() const;
  bool isVisible() const { return visible_; }
  // Draw order among renderers of one sorting layer: higher draws later, on top.
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RendererVisibility;
  MaterialList shared_;
  MaterialList own_;  // one per slot, null until copied
  bool visible_ = false;
  int sorting_order_ = 0;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};
class ParticleSystemRenderer : public Renderer {};

}  // namespace qz::engine
