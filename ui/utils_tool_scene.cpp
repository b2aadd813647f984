// UtilsTool's scene, screen and platform helpers.
#include <stdexcept>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/utils_tool.h"

using qz::engine::Engine;
using qz::engine::Handle;
using qz::engine::Transform;
using qz::engine::Vector3;

namespace {

// Turns a handle into a reference for callers that cannot go on without the transform. `op` names
// the calling helper in the message.
Transform& Require(const Handle<Transform>& t, const char* op) {
  if (!t || qz::engine::IsDestroyed(t)) throw std::invalid_argument(std::string(op) + ": the transform is absent");
  return *t;
}

// Sets the object before its children and reaches every level below it. Null child handles are
// skipped.
void SetLayerDepthFirst(qz::engine::SceneObject& go, int layer) {
  go.SetLayer(layer);
  for (const auto& child : go.children()) {
    if (child) SetLayerDepthFirst(*child, layer);
  }
}

}  // namespace

Vector3 UtilsTool::TransPos(qz::engine::Vector2 pos) {
  const auto camera = qz::engine::Camera::main();
  if (!camera) throw std::runtime_error("TransPos: there is no main camera");
  const auto& screen = Engine::Get().screen();
  // Maps a 1400 x 900 layout to screen pixels and flips y, so 0 lands on the screen height and 900
  // on 0. On a 1920 x 1080 screen, (700, 450) becomes (960, 540).
  const Vector3 screenPoint{pos.x / 1400.0f * static_cast<float>(screen.width()),
                            (900.0f - pos.y) / 900.0f * static_cast<float>(screen.height()), 0.0f};
  return camera->ScreenToWorldPoint(screenPoint);
}

void UtilsTool::ResetTransform(const Handle<Transform>& trans) {
  Transform& t = Require(trans, "ResetTransform");
  t.SetLocalPosition({0.0f, 0.0f, 0.0f});
  t.SetLocalScale({1.0f, 1.0f, 1.0f});
  t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void UtilsTool::SetLayer(const Handle<Transform>& transform, int tolayer) {
  Transform& t = Require(transform, "SetLayer");
  auto go = t.gameObject();
  // A transform without an object is reported like a missing one.
  if (!go) throw std::invalid_argument("SetLayer: the transform is absent");
  SetLayerDepthFirst(*go, tolayer);
}

void UtilsTool::ScreenAspect(const Handle<Transform>& trans) {
  if (!trans || qz::engine::IsDestroyed(trans)) return;  // the helper is best effort by contract
  const auto& screen = Engine::Get().screen();
  const float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
  const Vector3 s = trans->localScale();
  // Only y follows the aspect, while x and z are set to 1. A screen at kReferenceAspect leaves y
  // as it is. The factor applies to the current y scale, so repeated calls accumulate.
  trans->SetLocalScale({1.0f, kReferenceAspect / aspect * s.y, 1.0f});
}

bool UtilsTool::isMobile() {
  const std::string p = qz::engine::Application::platform();
  return p == "Android" || p == "IPhonePlayer";
}

bool UtilsTool::isWindow() { return qz::engine::Application::platform() == "WindowsPlayer"; }

// Editor names are separate from player names: "WindowsEditor" counts here but not in isWindow.
bool UtilsTool::isEditor() {
  const std::string p = qz::engine::Application::platform();
  return p == "WindowsEditor" || p == "OSXEditor";
}
