// UIDepth, Bezier, BgAnim (+ BgAnim.SceneChangeFinish is a plain function), Rotate,
// SafeAreaFitter, CameraShake and _CameraShake for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <functional>
#include <optional>

#include "binding/registry.h"
#include "engine/math/value_types_lua.h"
#include "ui/_camera_shake.h"
#include "ui/bezier.h"
#include "ui/bg_anim.h"
#include "ui/rotate.h"
#include "ui/safe_area_fitter.h"
#include "ui/ui_depth.h"
#include "ui/ui_lua.h"

void RegisterSmallWidgetsLua(qz::lua::Registry& r) {
  using qz::engine::Component;
  using qz::engine::Handle;
  using qz::engine::Transform;
  using qz::engine::Vector3;

  r.Class<UIDepth, Component>("UIDepth").Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);

  r.Class<Bezier>("Bezier")
      .Constructor<Vector3, Vector3, Vector3, Vector3>()
      .Method("GetPointAtTime", &Bezier::GetPointAtTime)
      .Field("p0", &Bezier::p0)
      .Field("p1", &Bezier::p1)
      .Field("p2", &Bezier::p2)
      .Field("p3", &Bezier::p3)
      .Field("ti", &Bezier::ti);

  r.Class<BgAnim, Component>("BgAnim")
      .Method("Play", &BgAnim::Play)
      .Property("sceneFinish", [](const BgAnim& b) { return b.sceneFinish; },
                [](BgAnim& b, std::optional<BgAnim::SceneChangeFinish> f) { b.sceneFinish = f.value_or(nullptr); })
      .Property("wave", [](const BgAnim& b) { return b.wave; },
                [](BgAnim& b, std::optional<Handle<Transform>> t) { b.wave = t.value_or(Handle<Transform>()); })
      .Field("startPay", &BgAnim::startPay);

  r.Class<Rotate, Component>("Rotate").Field("angle", &Rotate::angle);
  r.Class<SafeAreaFitter, Component>("SafeAreaFitter").Field("Offset", &SafeAreaFitter::Offset);
  r.Class<qz::engine::CameraShake, Component>("CameraShake");
  r.Class<_CameraShake, qz::engine::CameraShake>("_CameraShake");
}
