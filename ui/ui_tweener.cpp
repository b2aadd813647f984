/*
 * Creates a tween on demand, configures it and drops it again. Both play calls go through
 * HasLiveTween and MakeTween, where a subclass's CreatTween supplies the tween and SetTween
 * configures it; completion comes back through OnFinished.
 */
#include "ui/ui_tweener.h"

#include "engine/handle.h"
#include "engine/scene_object.h"

using qz::engine::Handle;

void UITweener::MakeTween() {
  // Cleared first, so a CreatTween that makes nothing leaves no dead tween behind.
  tween = nullptr;
  CreatTween();
  if (tween) SetTween();
}

void UITweener::SetTween() {
  tween->SetDelay(Delay);
  tween->SetEase(easeType);
  // The tween may outlive the component (a reversed TweenPositionAdd keeps the earlier one).
  Handle<UITweener> self = Handle<UITweener>::From(this);
  tween->OnComplete([self] {
    if (UITweener* t = self.Get()) t->OnFinished();
  });
  if (Isloop) tween->SetLoops(loops, loopType);
  tween->SetAutoKill(true);
}

void UITweener::OnFinished() {
  // Forgotten before the callback runs, so a tween that the callback starts is not cleared
  // afterwards.
  if (!Isloop) tween = nullptr;
  if (Finished) {
    Tools::CallBack call = Finished;  // the callback may replace itself
    call();
  }
}

void UITweener::PlayForward() {
  if (!HasLiveTween()) MakeTween();
  if (tween) tween->PlayForward();
}

void UITweener::PlayReverse() {
  if (!HasLiveTween()) MakeTween();
  if (tween) tween->PlayBackwards();
}

void UITweener::SetTimeScale(int time) {
  if (tween) tween->SetTimeScale(static_cast<float>(time));
}

bool UITweener::isPlaying() const { return tween && tween->IsPlaying(); }

void UITweener::OnEnable() {
  if (playType != TweenPlayType::OnEnablePlay) return;
  if (!HasLiveTween()) {
    PlayForward();
  } else if (!tween->IsPlaying()) {
    // A live tween that stands still is played again from its start.
    tween->Restart(true);
  }
}

void UITweener::OnDisable() {
  if (!tween) return;
  // The member is emptied before Kill, so code run by the kill already finds no tween here.
  std::shared_ptr<DG::Tweening::Tweener> t = std::move(tween);
  tween = nullptr;
  t->Kill(false);
}

qz::engine::Transform& UITweener::OwnTransform() const { return gameObject()->transform(); }
