/*
 * The functions that take a tween test the pointer before forwarding to the runtime, so nil from a
 * script never reaches a member call. The setters hand back the pointer they were given, which is
 * what lets script calls chain. LEDoKill and LEDoFade go through DOTween's static functions
 * instead, as they start from a component or a graphic.
 */
#include "script_host/lua_extension_tweens.h"

namespace LuaUsage {

using DG::Tweening::DOTween;

bool LEIsActive(const TweenRef& tw) { return tw && tw->IsActive(); }
bool LEIsBackwards(const TweenRef& tw) { return tw && tw->IsBackwards(); }
bool LEIsComplete(const TweenRef& tw) { return tw && tw->IsComplete(); }

void LEKillTweener(const TweenRef& tw) {
  if (!tw) return;
  tw->Pause();
  tw->Kill(false);
}

bool LETryKillTweener(const TweenRef& tw) {
  // A killed tween is no longer active, so a second call on the same tween gives false.
  if (!tw || !tw->IsActive()) return false;
  tw->Kill(false);
  return true;
}

TweenRef LEDelay(const TweenRef& tw, float delay) {
  if (tw) tw->SetDelay(delay);
  return tw;
}

TweenRef LEOnComplete(const TweenRef& tw, DG::Tweening::Tween::Callback call) {
  if (tw) tw->OnComplete(std::move(call));
  return tw;
}

TweenRef LESetEase(const TweenRef& tw, DG::Tweening::Ease ease) {
  if (tw) tw->SetEase(ease);
  return tw;
}

TweenRef LESetLoops(const TweenRef& tw, int loops, DG::Tweening::LoopType loopType) {
  if (tw) tw->SetLoops(loops, loopType);
  return tw;
}

std::shared_ptr<DG::Tweening::PathTweener> LESetLookAt(const std::shared_ptr<DG::Tweening::PathTweener>& tw,
                                                       int type) {
  // The int becomes the runtime's float look-ahead, so 0 and 1 can be expressed but no fraction
  // between them.
  if (tw) tw->SetLookAt(static_cast<float>(type));
  return tw;
}

int LEDoKill(const qz::engine::Handle<qz::engine::Component>& t, bool isComplete) {
  return t ? DOTween::Kill(t, isComplete) : 0;
}

std::shared_ptr<DG::Tweening::Tweener> LEDoFade(qz::engine::Graphic& t, float t1, float t2) {
  return DOTween::DOFade(t, t1, t2);
}

}  // namespace LuaUsage
