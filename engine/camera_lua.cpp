/*
 * Exposes the camera to Lua with the field names that scene files use. Reads return the current
 * field, while numeric writes go through the checks of Camera first, so a refused value raises an
 * error in the script and leaves the field as it was. The conversions are bound straight to the
 * C++ methods, and the camera lookups are static properties evaluated at each read.
 */
#include "engine/camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "binding/registry.h"
#include "engine/engine_lua.h"

namespace qz::engine {
namespace {

// `what` must be the bare field name, because CheckFinite puts "Camera." in front of it: assigning
// 0/0 to nearClipPlane reports "Camera.nearClipPlane must be a finite number".
float Finite(float v, const char* what) { return Camera::CheckFinite(v, what); }

}  // namespace

void RegisterCameraLua(qz::lua::Registry& r) {
  using C = Camera;
  // A null handle from main reaches scripts as nil. allCamerasCount builds the whole list to count
  // it, so a script that also needs the cameras does better to read allCameras once.
  r.Class<C, Component>("Camera")
      .Property("orthographic", [](const C& c) { return c.orthographic; }, [](C& c, bool v) { c.orthographic = v; })
      .Property("orthographicSize", [](const C& c) { return c.orthographicSize; },
                [](C& c, float v) { c.orthographicSize = Camera::CheckOrthographicSize(v); })
      .Property("fieldOfView", [](const C& c) { return c.fieldOfView; },
                [](C& c, float v) { c.fieldOfView = Camera::CheckFieldOfView(v); })
      .Property("nearClipPlane", [](const C& c) { return c.nearClipPlane; },
                [](C& c, float v) { c.nearClipPlane = Finite(v, "nearClipPlane"); })
      .Property("farClipPlane", [](const C& c) { return c.farClipPlane; },
                [](C& c, float v) { c.farClipPlane = Finite(v, "farClipPlane"); })
      .Property("depth", [](const C& c) { return c.depth; }, [](C& c, float v) { c.depth = Finite(v, "depth"); })
      .Property("aspect", &C::aspect)
      .Property("pixelRect", &C::pixelRect)
      .Property("pixelWidth", &C::pixelWidth)
      .Property("pixelHeight", &C::pixelHeight)
      .Method("WorldToScreenPoint", &C::WorldToScreenPoint)
      .Method("ScreenToWorldPoint", &C::ScreenToWorldPoint)
      .Method("WorldToViewportPoint", &C::WorldToViewportPoint)
      .Method("ViewportToWorldPoint", &C::ViewportToWorldPoint)
      .Method("ScreenToViewportPoint", &C::ScreenToViewportPoint)
      .Method("ViewportToScreenPoint", &C::ViewportToScreenPoint)
      .Method("ScreenPointToRay", &C::ScreenPointToRay)
      .Method("ViewportPointToRay", &C::ViewportPointToRay)
      .StaticProperty("main", [] { return Camera::main(); })
      .StaticProperty("allCameras", [] { return Camera::allCameras(); })
      .StaticProperty("allCamerasCount", [] { return static_cast<int>(Camera::allCameras().size()); });
}

}  // namespace qz::engine
