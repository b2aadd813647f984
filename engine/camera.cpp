/*
 * Converts points between world, viewport and screen space and finds the cameras in the scene.
 * World points pass through camera space to the viewport and from there to pixels; the reverse
 * conversions run the same steps backwards, and rays are built on top of them. Nothing is cached:
 * object transform, camera fields and screen size are read at each call, so changes show in the
 * next result. The conversions need a camera that is attached to an object, since they read its
 * transform. Lookups share one walk over the engine's objects.
 */
#include "engine/camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/math/math_util.h"
#include "engine/math/quaternion.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

// The owner handle is tested before use, so a camera without a live object is skipped instead of
// dereferenced.
bool Counts(const Camera& c) {
  if (!c.enabled()) return false;
  ObjectHandle owner = c.gameObject();
  return owner && owner->activeInHierarchy();
}

// Calls `visit` for each camera that passes Counts, in the order of the engine's object list and
// then of each object's components. The order decides which camera main() and LastNamed() return.
// dynamic_cast gives null for other component types and for an empty handle.
template <class F>
void EachCamera(F&& visit) {
  for (const auto& object : Engine::Get().Objects(true)) {
    for (const auto& h : object->components()) {
      if (auto* cam = dynamic_cast<Camera*>(h.Get()); cam != nullptr && Counts(*cam)) visit(*cam);
    }
  }
}

}  // namespace

// Returns the value so that a setter can check and assign in one expression; a throw then happens
// before the store and the field keeps its old value. NaN and both infinities are refused.
float Camera::CheckFinite(float v, const char* field) {
  if (!std::isfinite(v)) throw std::invalid_argument(std::string("Camera.") + field + " must be a finite number");
  return v;
}

float Camera::CheckOrthographicSize(float v) {
  if (!(CheckFinite(v, "orthographicSize") > 0.0f)) throw std::invalid_argument("Camera.orthographicSize must be above 0");
  return v;
}

float Camera::CheckFieldOfView(float v) {
  // Both limits are excluded: at 0 the tangent of the half angle is 0 and the viewport division
  // breaks down, and at 180 it grows without bound.
  if (!(CheckFinite(v, "fieldOfView") > 0.0f && v < 180.0f)) {
    throw std::invalid_argument("Camera.fieldOfView must be between 0 and 180 degrees");
  }
  return v;
}

// Properties with a setter run the check on each value; the plain fields are stored directly
// through their member pointers.
void Camera::RegisterComponent() {
  // A scene value the camera cannot use is refused as a script's assignment is.
  ComponentRegistry::Register<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Property<float>(
          "orthographicSize", [](const Camera& c) { return c.orthographicSize; },
          [](Camera& c, float v) { c.orthographicSize = CheckOrthographicSize(v); })
      .Property<float>(
          "fieldOfView", [](const Camera& c) { return c.fieldOfView; },
          [](Camera& c, float v) { c.fieldOfView = CheckFieldOfView(v); })
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth);
}

Rect Camera::pixelRect() const {
  const Screen& s = Engine::Get().screen();
  return Rect(0.0f, 0.0f, static_cast<float>(s.width()), static_cast<float>(s.height()));
}

int Camera::pixelWidth() const { return Engine::Get().screen().width(); }
int Camera::pixelHeight() const { return Engine::Get().screen().height(); }
float Camera::aspect() const { return Engine::Get().screen().aspect(); }

// Divides by the view's full size at the point's depth and shifts the centre to 0.5. With a field
// of view of 90, aspect 2 and depth 4, the half height is 4 * tan(45°) = 4 and the half width 8,
// so (4, 2, 4) becomes (0.75, 0.75, 4).
Vector3 Camera::ViewToViewport(Vector3 view) const {
  float halfHeight = orthographicSize;
  if (!orthographic) {
    // At depth 0 the half height would be 0 and the divisions below undefined, so the centre is
    // returned.
    if (view.z == 0.0f) return {0.5f, 0.5f, 0.0f};
    // A negative depth makes the half height negative too, which mirrors points behind the camera.
    halfHeight = view.z * std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  }
  const float halfWidth = halfHeight * aspect();
  return {0.5f + view.x / (2.0f * halfWidth), 0.5f + view.y / (2.0f * halfHeight), view.z};
}

// Inverse of ViewToViewport, except at perspective depth 0, where every viewport point collapses
// to the camera's position. Orthographic size 5 with aspect 2 turns viewport x 0.75 into 0.25 * 2
// * 10 = 5.
Vector3 Camera::ViewportToView(Vector3 viewport) const {
  const float halfHeight = orthographic ? orthographicSize : viewport.z * std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  const float halfWidth = halfHeight * aspect();
  return {(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = gameObject()->transform();
  // The position is subtracted first and the rotation undone second; the other order would rotate
  // about the world origin.
  return ViewToViewport(Quaternion::Inverse(t.rotation()) * (world - t.position()));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = gameObject()->transform();
  return t.position() + t.rotation() * ViewportToView(viewport);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The caller's z is replaced by the near plane's distance, so only x and y matter.
  const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(origin, gameObject()->transform().forward());
  // The near-plane point minus the camera's position points through the pixel.
  return Ray(origin, origin - gameObject()->transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Handle<Camera> Camera::main() {
  Handle<Camera> found;
  EachCamera([&](Camera& c) {
    // Keeps the first match; the walk still runs to its end.
    if (!found) found = Handle<Camera>::From(&c);
  });
  return found;
}

std::vector<Handle<Camera>> Camera::allCameras() {
  std::vector<Handle<Camera>> out;
  EachCamera([&](Camera& c) { out.push_back(Handle<Camera>::From(&c)); });
  return out;
}

Handle<Camera> Camera::LastNamed(std::string_view name) {
  Handle<Camera> found;
  EachCamera([&](Camera& c) {
    // Overwrites earlier matches, so the last one remains.
    if (c.gameObject()->name() == name) found = Handle<Camera>::From(&c);
  });
  return found;
}

}  // namespace qz::engine
