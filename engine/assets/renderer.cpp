/*
 * Keeps two parallel material lists, the shared ones and the renderer's own copies, and derives
 * the world box from the object's mesh filter. Getters of own materials fill only the missing
 * copies, while shared setters clear own entries so that the next getter copies afresh. Enabling
 * and disabling enter and remove the renderer from the visibility pass.
 */
#include "engine/assets/renderer.h"

#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer_visibility.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {

namespace {

std::shared_ptr<Material> Copy(const std::shared_ptr<Material>& shared) {
  auto own = std::make_shared<Material>(*shared);
  own->SetName(shared->name() + " (Instance)");
  return own;
}

}  // namespace

std::shared_ptr<Material> Renderer::material() {
  if (shared_.empty()) return nullptr;
  own_.resize(shared_.size());
  // An empty shared slot is skipped because Copy dereferences its argument.
  if (!own_.front() && shared_.front()) own_.front() = Copy(shared_.front());
  return own_.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (shared_.empty()) shared_.resize(1);
  own_.resize(shared_.size());
  // Both lists get the same pointer, so material() finds slot 0 filled and makes no copy.
  shared_.front() = m;
  own_.front() = std::move(m);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (shared_.empty()) shared_.resize(1);
  own_.resize(shared_.size());
  shared_.front() = std::move(m);
  own_.front().reset();
}

Renderer::MaterialList Renderer::materials() {
  own_.resize(shared_.size());
  for (std::size_t i = 0; i < shared_.size(); ++i) {
    if (!own_[i] && shared_[i]) own_[i] = Copy(shared_[i]);
  }
  return own_;
}

void Renderer::SetMaterials(MaterialList m) {
  shared_ = m;
  own_ = std::move(m);
}

void Renderer::SetSharedMaterials(MaterialList m) {
  shared_ = std::move(m);
  own_.assign(shared_.size(), nullptr);
}

bool Renderer::hasMesh() const {
  auto filter = GetComponent<MeshFilter>();
  return filter && filter->sharedMesh() && filter->sharedMesh()->vertexCount() > 0;
}

Bounds Renderer::bounds() const {
  ObjectHandle owner = gameObject();
  if (!owner) return {};
  const Transform& t = owner->transform();
  auto filter = GetComponent<MeshFilter>();
  // Reads sharedMesh() because mesh() would make a copy as a side effect of merely asking for the
  // box.
  if (!filter || !filter->sharedMesh()) return Bounds(t.position(), Vector3::zero);
  return filter->sharedMesh()->bounds().Transformed(t.localToWorldMatrix());
}

void Renderer::OnEnable() { RendererVisibility::Instance().Add(*this); }

void Renderer::OnDisable() { RendererVisibility::Instance().Remove(*this); }

}  // namespace qz::engine
