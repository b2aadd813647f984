// Script-facing tween runtime.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "engine/tween/tween_lua.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "binding/registry.h"
#include "engine/transform.h"
#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"

namespace DG::Tweening {

namespace {

using qz::engine::Color;
using qz::engine::Component;
using qz::engine::Graphic;
using qz::engine::Handle;
using qz::engine::Transform;
using qz::engine::Vector3;
using TweenRef = std::shared_ptr<Tweener>;
using Fn = std::function<void()>;

}  // namespace

void RegisterTweenLua(qz::lua::Registry& r) {
  using qz::lua::overloads;
  auto ns = r.Namespace("DG.Tweening");
  ns.Enum<Ease>("Ease", {
      {"Unset", Ease::Unset}, {"Linear", Ease::Linear},
      {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
      {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
      {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
      {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
      {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
      {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
      {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
      {"Flash", Ease::Flash}});
  ns.Enum<LoopType>("LoopType",
                    {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  ns.Enum<RotateMode>("RotateMode", {{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});

  ns.Class<DOTween>("DOTween")
      .StaticProperty("timeScale", &DOTween::timeScale, &DOTween::SetTimeScale)
      .StaticProperty("defaultEaseType", &DOTween::defaultEaseType, &DOTween::SetDefaultEaseType)
      // A destroyed or absent target has no tweens left to kill: 0.
      .StaticMethod("Kill", [](std::optional<Handle<Component>> target, std::optional<bool> complete) {
        return target ? DOTween::Kill(*target, complete.value_or(false)) : 0;
      })
      .StaticMethod("KillAll", [](std::optional<bool> complete) { return DOTween::KillAll(complete.value_or(false)); })
      .StaticMethod("TotalPlayingTweens", &DOTween::TotalActiveTweens);

  // Settings return their tween, so scripts chain them.
  ns.Class<Tweener>("Tweener")
      .Method("SetDelay", [](TweenRef t, float d) { t->SetDelay(d); return t; })
      .Method("SetEase", [](TweenRef t, Ease e) { t->SetEase(e); return t; })
      .Method("SetLoops", [](TweenRef t, int loops, std::optional<LoopType> type) {
        t->SetLoops(loops, type.value_or(LoopType::Restart));
        return t;
      })
      .Method("SetAutoKill", [](TweenRef t, std::optional<bool> on) { t->SetAutoKill(on.value_or(true)); return t; })
      .Method("SetRelative", [](TweenRef t, std::optional<bool> on) { t->SetRelative(on.value_or(true)); return t; })
      .Method("SetUpdate", [](TweenRef t, bool unscaled) { t->SetUpdate(unscaled); return t; })
      .Method("OnComplete", [](TweenRef t, std::optional<Fn> f) { t->OnComplete(f.value_or(nullptr)); return t; })
      .Method("OnStepComplete", [](TweenRef t, std::optional<Fn> f) { t->OnStepComplete(f.value_or(nullptr)); return t; })
      .Method("OnKill", [](TweenRef t, std::optional<Fn> f) { t->OnKill(f.value_or(nullptr)); return t; })
      .Property("timeScale", &Tweener::timeScale, &Tweener::SetTimeScale)
      .Method("Play", [](TweenRef t) { t->Play(); return t; })
      .Method("Pause", [](TweenRef t) { t->Pause(); return t; })
      .Method("PlayForward", &Tweener::PlayForward)
      .Method("PlayBackwards", &Tweener::PlayBackwards)
      .Method("Restart", [](Tweener& t, std::optional<bool> includeDelay, std::optional<float> changeDelayTo) {
        t.Restart(includeDelay.value_or(true), changeDelayTo.value_or(-1.0f));
      })
      .Method("Complete", &Tweener::Complete)
      .Method("Kill", [](Tweener& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
      .Method("IsActive", &Tweener::IsActive)
      .Method("IsPlaying", &Tweener::IsPlaying)
      .Method("IsBackwards", &Tweener::IsBackwards)
      .Method("IsComplete", &Tweener::IsComplete)
      .Method("Duration", &Tweener::Duration)
      .Method("Delay", &Tweener::Delay)
      .Method("Loops", &Tweener::Loops)
      .Method("CompletedLoops", &Tweener::CompletedLoops);

  r.Extend<Transform>()
      .Method("DOLocalMove", [](Transform& t, Vector3 v, float d) { return DOTween::DOLocalMove(t, v, d); })
      .Method("DOLocalMoveX", [](Transform& t, float v, float d) { return DOTween::DOLocalMoveAxis(t, 0, v, d); })
      .Method("DOLocalMoveY", [](Transform& t, float v, float d) { return DOTween::DOLocalMoveAxis(t, 1, v, d); })
      .Method("DOLocalMoveZ", [](Transform& t, float v, float d) { return DOTween::DOLocalMoveAxis(t, 2, v, d); })
      .Method("DOLocalRotate", [](Transform& t, Vector3 v, float d, std::optional<RotateMode> mode) {
        return DOTween::DOLocalRotate(t, v, d, mode.value_or(RotateMode::Fast));
      })
      .Method("DOScale", overloads(
          [](Transform& t, Vector3 v, float d) { return DOTween::DOScale(t, v, d); },
          [](Transform& t, float v, float d) { return DOTween::DOScale(t, Vector3(v, v, v), d); }));
  r.Extend<Graphic>()
      .Method("DOFade", [](Graphic& g, float a, float d) { return DOTween::DOFade(g, a, d); })
      .Method("DOColor", [](Graphic& g, Color c, float d) { return DOTween::DOColor(g, c, d); });
}

}  // namespace DG::Tweening
