#include "engine/assets/renderer.h"

namespace qz::engine {

std::shared_ptr<Material> Graphic::material() const { return material_ ? material_ : defaultMaterial(); }

namespace {
// Engine objects are main-thread only; the default is made on first use there.
std::shared_ptr<Material>& DefaultSlot() {
  static std::shared_ptr<Material> def;
  return def;
}
}  // namespace

std::shared_ptr<Material> Graphic::defaultMaterial() {
  auto& def = DefaultSlot();
  if (!def) def = std::make_shared<Material>(Shader::Find("UI/Default"), "Default UI Material");
  return def;
}

void Graphic::ResetDefaultMaterial() { DefaultSlot().reset(); }

std::shared_ptr<Material> Renderer::material() {
  if (!own_ && shared_) {
    own_ = std::make_shared<Material>(*shared_);
    own_->SetName(shared_->name() + " (Instance)");
  }
  return own_;
}

}  // namespace qz::engine
