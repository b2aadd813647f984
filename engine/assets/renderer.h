// Components that draw a mesh with a material: the renderers of meshes, skinned meshes and
// particles. (The interface graphics are in engine/ui/.)
//
// Renderer::material() gives the renderer its own copy of the shared material on first use;
// sharedMaterial() is the one shared.
//
// Main-thread only, like every component.
#pragma once

#include <memory>

#include "engine/assets/material.h"
#include "engine/component.h"

namespace qz::engine {

class Renderer : public Component {
 public:
  // This renderer's own material (a copy of the shared one, made on first use); null when the
  // renderer has no material.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) {
    shared_ = m;
    own_ = std::move(m);
  }
  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    own_.reset();
  }
  // Draw order among renderers of one sorting layer: higher draws later, on top.
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

 private:
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
  int sorting_order_ = 0;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};
class ParticleSystemRenderer : public Renderer {};

}  // namespace qz::engine
