/*
 * Runs the sweep as a repeated call looked up by name: the constructor registers the step, Play
 * schedules it, and the step cancels itself at the end. Play and the steps share m, while t
 * carries the position from one step to the next.
 */
#include "ui/bg_anim.h"

#include <stdexcept>
#include <string>

#include "engine/assets/renderer.h"
#include "engine/scene_object.h"

namespace {
constexpr const char* kFilled = "_filled";
}  // namespace

BgAnim::BgAnim() {
  DefineMethod("Anim", [this] { Anim(); });
}

std::shared_ptr<qz::engine::Material> BgAnim::RendererMaterial(const char* op) {
  auto go = gameObject();
  auto renderer = go ? go->GetComponent<qz::engine::MeshRenderer>() : qz::engine::Handle<qz::engine::MeshRenderer>();
  if (!renderer) {
    throw std::runtime_error(std::string(op) + ": there is no MeshRenderer on \"" + (go ? go->name() : "") + "\"");
  }
  auto material = renderer->material();
  if (!material) throw std::runtime_error(std::string(op) + ": the MeshRenderer has no material");
  return material;
}

qz::engine::SceneObject& BgAnim::Wave(const char* op) {
  if (!wave || qz::engine::IsDestroyed(wave)) throw std::runtime_error(std::string(op) + ": the wave object is not set");
  auto go = wave->gameObject();
  if (!go) throw std::runtime_error(std::string(op) + ": the wave object is not set");
  return *go;
}

void BgAnim::Start() {
  m = RendererMaterial("BgAnim.Start");
  m->SetFloat(kFilled, -6.0f);
  if (startPay) Play();
}

void BgAnim::Play() {
  // Wave throws before anything is changed, so a Play without a wave schedules no steps.
  Wave("BgAnim.Play").SetActive(true);
  m = RendererMaterial("BgAnim.Play");
  m->SetFloat(kFilled, 6.0f);
  InvokeRepeating("Anim", 0.01f, 0.03f);
}

void BgAnim::Anim() {
  t -= 0.1f;
  if (t < -6.0f) {
    // Cancelled before the handler runs, so a handler that throws, or a missing wave, cannot leave
    // the step repeating.
    CancelInvoke("Anim");
    if (sceneFinish) {
      // The handler may destroy this component at once or replace itself.
      const auto self = handle();
      const SceneChangeFinish finish = sceneFinish;
      finish();
      // After destruction no member may be touched, so t, m and wave are left alone.
      if (qz::engine::IsDestroyed(self)) return;
    }
    Wave("BgAnim.Anim").SetActive(false);
  }
  // m is a public field and may have been cleared since Play.
  if (m) m->SetFloat(kFilled, t);
}
