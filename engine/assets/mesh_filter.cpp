/*
 * Makes a filter's own mesh on demand and points both members at it, so repeat calls copy nothing.
 */
#include "engine/assets/mesh_filter.h"

namespace qz::engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (own_) return own_;
  if (shared_) {
    own_ = std::make_shared<Mesh>(*shared_);
    own_->SetName(shared_->name() + " Instance");
    shared_ = own_;
  } else {
    own_ = std::make_shared<Mesh>();
    shared_ = own_;
  }
  return own_;
}

}  // namespace qz::engine
