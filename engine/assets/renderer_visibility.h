// RendererVisibility: the renderers' became-visible and became-invisible notices.
//
// In the engine's canvas phase (after the interface's own canvas work) every enabled renderer on an
// active object is tested against the view of every enabled camera on an active object: visible
// when it has a mesh with vertices and its world box (Renderer::bounds) is not wholly outside one
// of the view's six planes (near, far and the four sides) of at least one camera. A renderer that
// turned visible gets isVisible() == true and each live component of its object the method
// "OnBecameVisible"; one that turned invisible likewise "OnBecameInvisible". A renderer is
// invisible until the first canvas phase after it was enabled; disabling it (or its object) makes it
// invisible at once, with the notice, when it was visible. A component that throws is logged as an
// exception entry and the others still hear the notice.
//
// Install() (RegisterAssetClasses calls it) adds the phase hook once; it lives with the process.
// Main-thread only.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math/bounds.h"
#include "engine/phase_hook.h"

namespace qz::engine {

class Camera;
class Renderer;

class RendererVisibility {
 public:
  static RendererVisibility& Instance();
  static void Install();

  void Add(Renderer& r);
  void Remove(Renderer& r);
  // The canvas phase's pass (also for tests that step no frame).
  void Update();

  // Whether `camera`'s view holds any part of the world box `b` (the six-plane test above).
  static bool InView(const Camera& camera, const Bounds& b);

 private:
  static void Notify(Renderer& r, bool visible);
  std::vector<Handle<Renderer>> renderers_;
  PhaseHook hook_;
};

}  // namespace qz::engine
