#include "engine/assets/renderer.h"

namespace qz::engine {

std::shared_ptr<Material> Renderer::material() {
  if (!own_ && shared_) {
    own_ = std::make_shared<Material>(*shared_);
    own_->SetName(shared_->name() + " (Instance)");
  }
  return own_;
}

}  // namespace qz::engine
