// LuaUsage.LuaExtension, the tween half.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "script_host/lua_extension_tweens_lua.h"

#include <functional>
#include <optional>

#include "binding/registry.h"
#include "script_host/lua_extension.h"
#include "script_host/lua_extension_tweens.h"

namespace LuaUsage {

namespace {

using DG::Tweening::Ease;
using DG::Tweening::LoopType;
using DG::Tweening::PathTweener;
using DG::Tweening::Tween;
using qz::engine::Component;
using qz::engine::Graphic;
using qz::engine::Handle;
using PathRef = std::shared_ptr<PathTweener>;
using Fn = std::function<void()>;

// Each shortcut once, registered both as a method (the object first) and as a static function.
template <class B>
void AddTweenShortcuts(B&& b) {
  // Every lambda has its own type, so b must accept any callable; the two callers below pass
  // generic lambdas with an auto parameter for this.
  b("LEIsActive", [](TweenRef tw) { return LEIsActive(tw); });
  b("LEIsBackwards", [](TweenRef tw) { return LEIsBackwards(tw); });
  b("LEIsComplete", [](TweenRef tw) { return LEIsComplete(tw); });
  b("LEKillTweener", [](TweenRef tw) { LEKillTweener(tw); });
  b("LETryKillTweener", [](TweenRef tw) { return LETryKillTweener(tw); });
  b("LEDelay", [](TweenRef tw, float delay) { return LEDelay(tw, delay); });
  // An empty optional becomes an empty std::function, so OnComplete is still called but with
  // nothing to run.
  b("LEOnComplete", [](TweenRef tw, std::optional<Fn> call) { return LEOnComplete(tw, call.value_or(nullptr)); });
  b("LESetEase", [](TweenRef tw, Ease ease) { return LESetEase(tw, ease); });
  b("LESetLoops", [](TweenRef tw, int loops, LoopType type) { return LESetLoops(tw, loops, type); });
}

}  // namespace

void RegisterLuaExtensionTweensLua(qz::lua::Registry& r) {
  auto cls = r.Namespace("LuaUsage").Class<LuaExtension>("LuaExtension");
  // In the static form the tween is an ordinary first argument: X.LEDelay(tw, 1) runs the same
  // lambda as tw:LEDelay(1).
  AddTweenShortcuts([&](const char* name, auto f) { cls.StaticMethod(name, f); });
  // This one stays out of the shared list because it needs a PathTweener; any other tween is
  // refused as an argument.
  cls.StaticMethod("LESetLookAt", [](PathRef tw, int type) { return LESetLookAt(tw, type); })
      .StaticMethod("LEDoKill", [](std::optional<Handle<Component>> t, bool isComplete) {
        // A nil component turns into a default handle, for which LEDoKill answers 0 instead of
        // raising an error.
        return LEDoKill(t.value_or(Handle<Component>()), isComplete);
      })
      .StaticMethod("LEDoFade", [](Graphic& g, float to, float duration) { return LEDoFade(g, to, duration); });

  auto tween = r.Extend<Tween>();
  AddTweenShortcuts([&](const char* name, auto f) { tween.Method(name, f); });
  r.Extend<PathTweener>().Method("LESetLookAt", [](PathRef tw, int type) { return LESetLookAt(tw, type); });
  // No optional is needed here, since the component is the receiver of the call.
  r.Extend<Component>().Method("LEDoKill", [](Handle<Component> t, bool isComplete) { return LEDoKill(t, isComplete); });
  // The method sits on Graphic and not on Component, so a Transform has no LEDoFade and calling it
  // there raises an error.
  r.Extend<Graphic>().Method("LEDoFade", [](Graphic& g, float to, float duration) { return LEDoFade(g, to, duration); });
}

}  // namespace LuaUsage
