// Script-facing tween runtime.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "engine/tween/tween_lua.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
using TweenRef = std::shared_ptr<Tween>;
using TweenerRef = std::shared_ptr<Tweener>;
using PathRef = std::shared_ptr<PathTweener>;
using SequenceRef = std::shared_ptr<Sequence>;
using Fn = std::function<void()>;

}  // namespace

// Adds the tween types, enums and shortcuts to the script namespace, base classes first: Tween,
// then Tweener, PathTweener and Sequence. Defaults live in the std::optional parameters, where an
// argument the script omits arrives empty and value_or fills it in. For OnComplete, OnStepComplete
// and OnKill that default is an empty function, so calling them without one clears the callback.
void RegisterTweenLua(qz::lua::Registry& r) {
  using qz::lua::overloads;
  auto ns = r.Namespace("DG.Tweening");
  // A script can name an ease only if it is entered here; the name is what follows
  // DG.Tweening.Ease.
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

  // The setters are bound directly, so their own checks also cover scripts: assigning timeScale =
  // -1 raises an error in Lua.
  ns.Class<DOTween>("DOTween")
      .StaticProperty("timeScale", &DOTween::timeScale, &DOTween::SetTimeScale)
      .StaticProperty("defaultEaseType", &DOTween::defaultEaseType, &DOTween::SetDefaultEaseType)
      // A destroyed or absent target has no tweens left to kill: 0.
      .StaticMethod("Kill", [](std::optional<Handle<Component>> target, std::optional<bool> complete) {
        // Without `complete` the tweens stop where they are and OnComplete stays silent. With true
        // they are brought to their end first.
        return target ? DOTween::Kill(*target, complete.value_or(false)) : 0;
      })
      .StaticMethod("KillAll", [](std::optional<bool> complete) { return DOTween::KillAll(complete.value_or(false)); })
      .StaticMethod("TotalPlayingTweens", &DOTween::TotalActiveTweens);

  ns.Enum<PathType>("PathType", {{"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom}});

  // Settings return their tween, so scripts chain them; the same Lua value comes back, whatever
  // kind of tween it is.
  ns.Class<Tween>("Tween")
      .Method("SetDelay", [](TweenRef t, float d) { t->SetDelay(d); return t; })
      .Method("SetEase", [](TweenRef t, Ease e) { t->SetEase(e); return t; })
      .Method("SetLoops", [](TweenRef t, int loops, std::optional<LoopType> type) {
        // SetLoops(3) with no type therefore plays the same stretch three times from its start. A
        // count of -1 loops until the tween is killed.
        t->SetLoops(loops, type.value_or(LoopType::Restart));
        // Lambdas that return the tween take it as a shared pointer for that purpose; those that
        // take Tween& only act or answer a query, so they end a chain.
        return t;
      })
      .Method("SetAutoKill", [](TweenRef t, std::optional<bool> on) { t->SetAutoKill(on.value_or(true)); return t; })
      .Method("SetUpdate", [](TweenRef t, bool unscaled) { t->SetUpdate(unscaled); return t; })
      .Method("OnComplete", [](TweenRef t, std::optional<Fn> f) { t->OnComplete(f.value_or(nullptr)); return t; })
      .Method("OnStepComplete", [](TweenRef t, std::optional<Fn> f) { t->OnStepComplete(f.value_or(nullptr)); return t; })
      .Method("OnKill", [](TweenRef t, std::optional<Fn> f) { t->OnKill(f.value_or(nullptr)); return t; })
      .Property("timeScale", [](const Tween& t) { return t.timeScale(); }, [](Tween& t, float s) { t.SetTimeScale(s); })
      .Method("Play", [](TweenRef t) { t->Play(); return t; })
      .Method("Pause", [](TweenRef t) { t->Pause(); return t; })
      .Method("PlayForward", [](Tween& t) { t.PlayForward(); })
      .Method("PlayBackwards", [](Tween& t) { t.PlayBackwards(); })
      .Method("Restart", [](Tween& t, std::optional<bool> includeDelay, std::optional<float> changeDelayTo) {
        // An omitted changeDelayTo is passed on as -1, which cannot be mistaken for a real delay
        // because those are 0 or more. The original delay is played again unless the script passes
        // false first.
        t.Restart(includeDelay.value_or(true), changeDelayTo.value_or(-1.0f));
      })
      .Method("Complete", [](Tween& t) { t.Complete(); })
      .Method("Kill", [](Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
      .Method("IsActive", [](const Tween& t) { return t.IsActive(); })
      .Method("IsPlaying", [](const Tween& t) { return t.IsPlaying(); })
      .Method("IsBackwards", [](const Tween& t) { return t.IsBackwards(); })
      .Method("IsComplete", [](const Tween& t) { return t.IsComplete(); })
      .Method("Duration", [](const Tween& t) { return t.Duration(); })
      .Method("Delay", [](const Tween& t) { return t.Delay(); })
      .Method("Loops", [](const Tween& t) { return t.Loops(); })
      .Method("CompletedLoops", [](const Tween& t) { return t.CompletedLoops(); });

  // Tween's methods are inherited, and since they hand back the same Lua value, SetRelative can
  // still follow SetEase in a chain. It has an effect only before the tween has started.
  ns.Class<Tweener, Tween>("Tweener")
      .Method("SetRelative", [](TweenerRef t, std::optional<bool> on) { t->SetRelative(on.value_or(true)); return t; });
  // SetLookAt exists for path tweens alone, yet it may come after a Tween method such as SetEase,
  // because the value keeps its PathTweener type.
  ns.Class<PathTweener, Tweener>("PathTweener")
      .Method("SetLookAt", [](PathRef t, float lookAhead) { t->SetLookAt(lookAhead); return t; });

  // Derives from Tween and not from Tweener, so a sequence has loops, callbacks and control but no
  // SetRelative. Append and AppendInterval extend the end, Join runs beside the tween appended
  // last, and Insert takes a time on the timeline. The callback parameters are not optional here,
  // unlike those of OnComplete. Adding a killed tween raises an error.
  ns.Class<Sequence, Tween>("Sequence")
      .Method("Append", [](SequenceRef s, TweenRef t) { s->Append(t); return s; })
      .Method("Join", [](SequenceRef s, TweenRef t) { s->Join(t); return s; })
      .Method("Insert", [](SequenceRef s, float at, TweenRef t) { s->Insert(at, t); return s; })
      .Method("AppendInterval", [](SequenceRef s, float d) { s->AppendInterval(d); return s; })
      .Method("PrependInterval", [](SequenceRef s, float d) { s->PrependInterval(d); return s; })
      .Method("AppendCallback", [](SequenceRef s, Fn f) { s->AppendCallback(std::move(f)); return s; })
      .Method("InsertCallback", [](SequenceRef s, float at, Fn f) { s->InsertCallback(at, std::move(f)); return s; });
  // Names DOTween a second time to add one more static method, now that the Sequence class it
  // returns has been registered.
  ns.Class<DOTween>("DOTween").StaticMethod("Sequence", [] { return DOTween::Sequence(); });

  // The shortcuts return the new tween, so settings can be chained straight onto the call. The
  // single-axis moves share one factory and pass the axis as 0, 1 or 2 for x, y or z. DOScale also
  // accepts one number, so DOScale(3, 1) means a scale of (3, 3, 3) over one second.
  r.Extend<Transform>()
      .Method("DOLocalMove", [](Transform& t, Vector3 v, float d) { return DOTween::DOLocalMove(t, v, d); })
      .Method("DOLocalMoveX", [](Transform& t, float v, float d) { return DOTween::DOLocalMoveAxis(t, 0, v, d); })
      .Method("DOLocalMoveY", [](Transform& t, float v, float d) { return DOTween::DOLocalMoveAxis(t, 1, v, d); })
      .Method("DOLocalMoveZ", [](Transform& t, float v, float d) { return DOTween::DOLocalMoveAxis(t, 2, v, d); })
      .Method("DOLocalRotate", [](Transform& t, Vector3 v, float d, std::optional<RotateMode> mode) {
        // With the default Fast, a turn from 0 to 350 goes 10 degrees backwards; FastBeyond360 has
        // to be asked for to turn the full angle.
        return DOTween::DOLocalRotate(t, v, d, mode.value_or(RotateMode::Fast));
      })
      .Method("DOScale", overloads(
          [](Transform& t, Vector3 v, float d) { return DOTween::DOScale(t, v, d); },
          [](Transform& t, float v, float d) { return DOTween::DOScale(t, Vector3(v, v, v), d); }))
      .Method("DOPath", [](Transform& t, std::vector<Vector3> path, float d, std::optional<PathType> type) {
        // The waypoints are this lambda's own vector, so they can be moved on without a copy. An
        // empty list raises an error in the script.
        return DOTween::DOPath(t, std::move(path), d, type.value_or(PathType::Linear));
      })
      .Method("DOLocalPath", [](Transform& t, std::vector<Vector3> path, float d, std::optional<PathType> type) {
        // The path begins where the transform stands, so from the origin the points (3, 0, 0) and
        // (3, 4, 0) make a way of 3 + 4 = 7 units.
        return DOTween::DOLocalPath(t, std::move(path), d, type.value_or(PathType::Linear));
      });
  // Extends a class registered by another binding, in keeping with the header's rule that this
  // function runs after RegisterEngineUiLua. Image inherits both methods. DOFade leaves red, green
  // and blue alone, while DOColor writes alpha too.
  r.Extend<Graphic>()
      .Method("DOFade", [](Graphic& g, float a, float d) { return DOTween::DOFade(g, a, d); })
      .Method("DOColor", [](Graphic& g, Color c, float d) { return DOTween::DOColor(g, c, d); });
}

}  // namespace DG::Tweening
