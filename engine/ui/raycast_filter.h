// A component that can refuse a hit on a graphic at a screen point (a shaped image).
#pragma once

#include "engine/math/vector2.h"

namespace qz::engine {

class Camera;

class CanvasRaycastFilter {
 public:
  // `eventCamera` is null for an overlay canvas.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;

 protected:
  ~CanvasRaycastFilter() = default;
};

}  // namespace qz::engine
