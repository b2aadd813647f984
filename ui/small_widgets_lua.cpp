// UIDepth, Bezier, BgAnim (+ BgAnim.SceneChangeFinish is a plain function), Rotate,
// VisibleListener, SafeAreaFitter, CameraShake, _CameraShake and TPTest (no members of its own) for
// scripts.
//
// VisibleListener's event, as other events of the system: listener:OnVisibleChanged("+", fn) adds
// fn, listener:OnVisibleChanged("-", fn) removes the last fn added (the same function value);
// BindOnVisibleChanged(fn) replaces every handler (nil clears them).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "binding/delegate.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/math/value_types_lua.h"
#include "ui/_camera_shake.h"
#include "ui/bezier.h"
#include "ui/bg_anim.h"
#include "ui/rotate.h"
#include "ui/safe_area_fitter.h"
#include "ui/tptest.h"
#include "ui/ui_depth.h"
#include "ui/ui_lua.h"
#include "ui/visible_listener.h"

namespace {

using LuaHandler = qz::lua::Delegate<void(bool)>;

// A script handler; once its VM has closed (the host is shutting down and the scene's renderers
// turn invisible as they go) there is no script left to tell, so the notice is dropped.
struct ScriptHandler {
  LuaHandler fn;
  void operator()(bool visible) const {
    const qz::lua::Vm* vm = fn.function().vm_ptr();
    if (vm == nullptr || vm->IsClosed()) return;
    fn(visible);
  }
};

bool SameScriptFunction(const VisibleListener::Handler& a, const VisibleListener::Handler& b) {
  const auto* x = a.target<ScriptHandler>();
  const auto* y = b.target<ScriptHandler>();
  return x != nullptr && y != nullptr && x->fn == y->fn;
}

void SubscribeVisibleChanged(VisibleListener& v, const std::string& op, const LuaHandler& action) {
  if (op == "+") {
    v.AddOnVisibleChanged(ScriptHandler{action});
  } else if (op == "-") {
    v.RemoveOnVisibleChanged(ScriptHandler{action}, &SameScriptFunction);
  } else {
    throw std::invalid_argument("event operation must be \"+\" or \"-\", not \"" + op + "\"");
  }
}

}  // namespace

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
  r.Class<VisibleListener, Component>("VisibleListener")
      .Method("BindOnVisibleChanged",
              [](VisibleListener& v, std::optional<LuaHandler> action) {
                v.BindOnVisibleChanged(action && *action ? VisibleListener::Handler(ScriptHandler{*action}) : nullptr);
              })
      .Method("OnVisibleChanged", &SubscribeVisibleChanged);
  r.Class<SafeAreaFitter, Component>("SafeAreaFitter").Field("Offset", &SafeAreaFitter::Offset);
  r.Class<qz::engine::CameraShake, Component>("CameraShake");
  r.Class<_CameraShake, qz::engine::CameraShake>("_CameraShake");
  r.Class<TPTest, Component>("TPTest");
}
