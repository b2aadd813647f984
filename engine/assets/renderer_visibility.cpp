/*
 * Tracks enabled renderers by handle and decides in each canvas phase which of them a camera can
 * see. Enabling lists a renderer and disabling removes it. The pass compares each fresh result
 * with the flag stored in the renderer and sends a notice only when the two differ. Disabling
 * sends its notice directly, without waiting for the pass.
 */
#include "engine/assets/renderer_visibility.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/assets/renderer.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math/bounds.h"
#include "engine/math/math_util.h"
#include "engine/math/quaternion.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {

RendererVisibility& RendererVisibility::Instance() {
  static RendererVisibility instance;
  return instance;
}

void RendererVisibility::Install() {
  RendererVisibility& v = Instance();
  if (v.hook_) return;
  // After the interface's canvas work (order 0), so both see the same frame's poses.
  v.hook_ = Engine::Get().AddPhaseHook(FramePhase::Canvas, [] { Instance().Update(); }, 100);
}

void RendererVisibility::Add(Renderer& r) {
  auto h = Handle<Renderer>::From(&r);
  if (std::find(renderers_.begin(), renderers_.end(), h) == renderers_.end()) renderers_.push_back(h);
}

void RendererVisibility::Remove(Renderer& r) {
  auto h = Handle<Renderer>::From(&r);
  // The erase comes before the notice: a listener that enables the renderer again adds a new
  // entry, which a later erase would remove.
  std::erase(renderers_, h);
  if (r.visible_) Notify(r, false);
}

bool RendererVisibility::InView(const Camera& camera, const Bounds& b) {
  ObjectHandle owner = camera.gameObject();
  if (!owner) return false;
  const Transform& t = owner->transform();
  // Undoing the camera's rotation puts the corners on its own axes. The camera object's scale
  // plays no part.
  const Quaternion toView = Quaternion::Inverse(t.rotation());
  const Vector3 eye = t.position();
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = toView * (b.Corner(i) - eye);  // x right, y up, z depth

  float halfH = camera.orthographicSize;
  float slopeY = 0.0f;  // perspective: half height per unit of depth
  // For example, a 60 degree field of view gives a slope of about 0.577, so at depth 10 the half
  // height is about 5.77.
  if (!camera.orthographic) slopeY = std::tan(camera.fieldOfView * 0.5f * math::kDeg2Rad);
  const float aspect = camera.aspect();
  // Each plane as a test "this corner is outside"; the box is out when all corners are out of one.
  const auto allOut = [&](auto outside) {
    // One corner on the inner side settles this plane. A box can therefore count as seen when it
    // misses the view near an edge without lying wholly beyond a single plane.
    for (const Vector3& c : corners) {
      if (!outside(c)) return false;
    }
    return true;
  };
  if (allOut([&](Vector3 c) { return c.z < camera.nearClipPlane; })) return false;
  if (allOut([&](Vector3 c) { return c.z > camera.farClipPlane; })) return false;
  // Behind the eye the depth is negative and so is this height, which keeps each perspective side
  // one flat plane through the eye.
  const auto halfHeightAt = [&](const Vector3& c) { return camera.orthographic ? halfH : c.z * slopeY; };
  if (allOut([&](Vector3 c) { return c.x > halfHeightAt(c) * aspect; })) return false;
  if (allOut([&](Vector3 c) { return c.x < -halfHeightAt(c) * aspect; })) return false;
  if (allOut([&](Vector3 c) { return c.y > halfHeightAt(c); })) return false;
  if (allOut([&](Vector3 c) { return c.y < -halfHeightAt(c); })) return false;
  return true;
}

void RendererVisibility::Update() {
  std::erase_if(renderers_, [](const Handle<Renderer>& h) { return !h; });
  if (renderers_.empty()) return;
  const auto cameras = Camera::allCameras();
  // A copy: a notice may enable or disable renderers.
  const auto renderers = renderers_;
  for (const auto& h : renderers) {
    Renderer* r = h.Get();
    // Checked for each entry in turn, because a notice sent earlier in this loop may have disabled
    // or destroyed this renderer.
    if (r == nullptr || !r->isActiveAndEnabled() || r->pendingDestroy()) continue;
    // Starts false, so a visible renderer that loses its mesh, or has no camera left, gets the
    // invisible notice.
    bool visible = false;
    if (r->hasMesh()) {
      const Bounds b = r->bounds();
      for (const auto& cam : cameras) {
        if (const Camera* c = cam.Get(); c != nullptr && InView(*c, b)) {
          visible = true;
          break;
        }
      }
    }
    if (visible != r->visible_) Notify(*r, visible);
  }
}

void RendererVisibility::Notify(Renderer& r, bool visible) {
  // The flag changes before any method runs. A listener that disables the renderer on becoming
  // visible thus makes Remove see true and send the invisible notice.
  r.visible_ = visible;
  ObjectHandle owner = r.gameObject();
  if (!owner) return;
  const char* method = visible ? "OnBecameVisible" : "OnBecameInvisible";
  for (const auto& h : owner->components()) {
    Component* c = h.Get();
    if (c == nullptr || c->pendingDestroy() || !c->HasMethod(method)) continue;
    try {
      c->CallMethod(method);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace qz::engine
