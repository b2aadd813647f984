// Components that draw with a material: the interface graphic (Graphic, and Image with a sprite)
// and the renderers of meshes, skinned meshes and particles.
//
// Graphic::material() is its own material when one was set, else the engine's shared default UI
// material ("Default UI Material", shader "UI/Default"); a change to that default shows on every
// graphic that uses it. Renderer::material() gives the renderer its own copy of the shared material
// on first use; sharedMaterial() is the one shared.
//
// Main-thread only, like every component.
#pragma once

#include <memory>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/component.h"

namespace qz::engine {

class Graphic : public Component {
 public:
  std::shared_ptr<Material> material() const;
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  static std::shared_ptr<Material> defaultMaterial();
  // Tests: the next defaultMaterial() is a fresh one.
  static void ResetDefaultMaterial();
  Color32 color() const { return color_; }
  void SetColor(Color32 c) { color_ = c; }

 private:
  std::shared_ptr<Material> material_;
  Color32 color_{255, 255, 255, 255};
};

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }

 private:
  std::shared_ptr<Sprite> sprite_;
};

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

 private:
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};
class ParticleSystemRenderer : public Renderer {};

}  // namespace qz::engine
