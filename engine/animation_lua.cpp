// Scripts play legacy animations: anim:Play("deal"), anim:IsPlaying("deal"), and reach a clip's
// state through the LuaExtension shortcut GetState (script_host).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>
#include <string>

#include "binding/registry.h"
#include "engine/animation.h"
#include "engine/animation_state.h"

namespace qz::engine {

void RegisterAnimationLua(qz::lua::Registry& r) {
  using S = AnimationState;
  r.Class<S>("AnimationState")
      .Property("name", [](const S& s) { return s.name(); })
      .Property("length", &S::length)
      .Property("speed", &S::speed, &S::SetSpeed)
      .Property("time", &S::time, &S::SetTime)
      .Property("normalizedTime", &S::normalizedTime, &S::SetNormalizedTime)
      .Property("enabled", &S::enabled, &S::SetEnabled);

  using A = Animation;
  r.Class<A, Component>("Animation")
      .Method("Play", [](A& a, std::optional<std::string> name) { return name ? a.Play(*name) : a.Play(); })
      .Method("Stop", [](A& a, std::optional<std::string> name) { name ? a.Stop(*name) : a.Stop(); })
      .Method("IsPlaying", &A::IsPlaying)
      .Property("isPlaying", &A::isPlaying)
      .Property("playAutomatically", [](const A& a) { return a.playAutomatically; },
                [](A& a, bool on) { a.playAutomatically = on; })
      .Method("GetClipCount", &A::GetClipCount);
}

}  // namespace qz::engine
