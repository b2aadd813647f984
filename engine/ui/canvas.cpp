/*
 * Works out which canvas rules another by walking up the parents, and places a root canvas's
 * rectangle on the screen or in front of a camera. The setters for mode, camera, plane distance
 * and scale end in DriveRect, which returns early for world-space, nested or inactive canvases.
 * Root status is computed afresh on each call, so enabling or reparenting a canvas higher up needs
 * no cached state refreshed here.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/rect_transform.h"

namespace qz::engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void Canvas::Awake() {
  RectTransform::Ensure(*gameObject());
}

void Canvas::OnEnable() {
  CanvasUpdateRegistry::Instance().AddCanvas(*this);
  DriveRect();
}

void Canvas::OnDisable() { CanvasUpdateRegistry::Instance().RemoveCanvas(*this); }

RectTransform& Canvas::rectTransform() const {
  return RectTransform::Ensure(*gameObject());
}

void Canvas::SetRenderMode(RenderMode m) {
  render_mode_ = m;
  DriveRect();
}

void Canvas::SetWorldCamera(Handle<Camera> c) {
  world_camera_ = std::move(c);
  DriveRect();
}

void Canvas::SetPlaneDistance(float d) {
  plane_distance_ = d;
  DriveRect();
}

// An inactive object or a disabled canvas is stepped over and the climb goes on, so a graphic
// below a disabled canvas belongs to the next enabled one further up.
Canvas* Canvas::Above(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr;) {
    if (o->activeInHierarchy()) {
      if (auto c = o->GetComponent<Canvas>(); c && c->enabled()) return c.Get();
    }
    const ObjectHandle p = o->parent();
    o = p ? p.Get() : nullptr;
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  if (!gameObject()) return true;  // not on an object yet (a scene file's fields)
  const ObjectHandle p = gameObject()->parent();
  return !p || Above(*p) == nullptr;
}

// Climbs from canvas to canvas until none is above. The canvas must be on an object, as
// gameObject() is dereferenced without the check isRootCanvas makes.
Canvas& Canvas::rootCanvas() const {
  const Canvas* c = this;
  for (;;) {
    const ObjectHandle p = c->gameObject()->parent();
    Canvas* up = p ? Above(*p) : nullptr;
    if (up == nullptr) return const_cast<Canvas&>(*c);
    c = up;
  }
}

// The recursion stops at the nearest canvas that overrides: with a root of 5 and an overriding
// canvas of 9 below it, a plain canvas inside the latter reports 9.
int Canvas::sortingOrder() const {
  if (override_sorting_ || isRootCanvas()) return sorting_order_;
  const ObjectHandle p = gameObject()->parent();
  return Above(*p)->sortingOrder();
}

float Canvas::scaleFactor() const { return isRootCanvas() ? scale_factor_ : rootCanvas().scale_factor_; }

void Canvas::SetScaleFactor(float s) {
  // The negated comparison refuses NaN as well as 0 and negatives; DriveRect divides by this
  // value.
  if (!(s > 0.0f) || !std::isfinite(s)) throw std::invalid_argument("Canvas.scaleFactor must be above 0");
  if (s == scale_factor_) return;
  scale_factor_ = s;
  DriveRect();
}

float Canvas::referencePixelsPerUnit() const {
  return isRootCanvas() ? reference_pixels_per_unit_ : rootCanvas().reference_pixels_per_unit_;
}

const Camera* Canvas::eventCamera() const {
  const Canvas& root = rootCanvas();
  if (root.render_mode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root.world_camera_ ? root.world_camera_.Get() : nullptr;
}

void Canvas::DriveRect() {
  if (!gameObject()) return;
  if (render_mode_ == RenderMode::WorldSpace || !isRootCanvas() || !isActiveAndEnabled()) return;
  const Screen& screen = Engine::Get().screen();
  const float w = static_cast<float>(screen.width());
  const float h = static_cast<float>(screen.height());
  RectTransform& r = rectTransform();
  const Vector2 size(w / scale_factor_, h / scale_factor_);
  Vector3 position(w * 0.5f, h * 0.5f, 0.0f);
  Quaternion rotation = Quaternion::identity;
  float scale = scale_factor_;
  // Camera mode without a camera leaves this null, so the overlay position, rotation and scale set
  // above stay.
  const Camera* cam = render_mode_ == RenderMode::ScreenSpaceCamera && world_camera_ ? world_camera_.Get() : nullptr;
  if (cam != nullptr) {
    const Transform& ct = cam->gameObject()->transform();
    rotation = ct.rotation();
    position = ct.position() + ct.forward() * plane_distance_;
    const float viewHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                               : 2.0f * plane_distance_ * std::tan(cam->fieldOfView * 0.5f * kDegToRad);
    // With an orthographic size of 5, a screen 1080 pixels high and scaleFactor 1, the view is 10
    // units high and the scale is 10 / 1080.
    scale = viewHeight / size.y;
  }
  // Each setter runs only when its value differs, so values already in place are not written
  // again.
  if (!Same(r.anchorMin(), Vector2::zero)) r.SetAnchorMin(Vector2::zero);
  if (!Same(r.anchorMax(), Vector2::zero)) r.SetAnchorMax(Vector2::zero);
  if (!Same(r.pivot(), Vector2(0.5f, 0.5f))) r.SetPivot(Vector2(0.5f, 0.5f));
  if (!Same(r.sizeDelta(), size)) r.SetSizeDelta(size);
  if (!Same(r.position(), position)) r.SetPosition(position);
  if (!(r.rotation() == rotation)) r.SetRotation(rotation);
  if (!Same(r.localScale(), Vector3(scale, scale, scale))) r.SetLocalScale(Vector3(scale, scale, scale));
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::Instance().RunCanvasPhase(); }

}  // namespace qz::engine
