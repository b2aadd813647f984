// MeshFilter: the component that hands a mesh to the renderer of its object.
//
// sharedMesh is the mesh as given (possibly shared with other filters); mesh() is this filter's own
// mesh: on first use a copy of the shared one (named "<name> Instance"), or a new empty mesh when
// there is none; from then on sharedMesh is that own mesh too. Setting `mesh` sets both.
// Main-thread only.
#pragma once

#include <memory>

#include "engine/assets/mesh.h"
#include "engine/component.h"

namespace qz::engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> m) {
    shared_ = m;
    own_ = std::move(m);
  }
  const std::shared_ptr<Mesh>& sharedMesh() const { return shared_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) {
    shared_ = std::move(m);
    own_.reset();
  }

 private:
  std::shared_ptr<Mesh> shared_;
  std::shared_ptr<Mesh> own_;
};

}  // namespace qz::engine
