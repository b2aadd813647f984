// UITweener: the base of the tween components (TweenPosition, TweenPositionAdd, TweenRotation,
// TweenScale). A component holds at most one tween of the DG.Tweening runtime: made on the first
// play (CreatTween, then SetTween), kept while it loops, forgotten when it completes without
// looping and when the component is disabled (killed then, without completing: no Finished).
//
// A tween made in frame N first moves in frame N + 1 (engine/README.md "Tweens"); its start is
// read when its delay ends, so a relative tween moves from wherever the transform stands then.
//
// A held tween that the runtime has killed meanwhile (a finished loop count, DOTween.Kill of its
// transform, a destroyed target) counts as none: the next play makes a fresh one instead of
// talking to a dead tween forever. A component whose CreatTween makes no tween (the base class,
// a TweenPositionAdd with an unknown axis) plays nothing.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/tween/tweener.h"
#include "foundation/call_back.h"

enum class TweenPlayType { None = 0, OnEnablePlay = 1, onClickPlay = 2 };

class UITweener : public qz::engine::Component {
 public:
  DG::Tweening::Ease easeType = DG::Tweening::Ease::Linear;
  bool Isloop = false;
  int loops = 0;  // handed to the runtime when Isloop (-1: forever)
  DG::Tweening::LoopType loopType = DG::Tweening::LoopType::Restart;
  float Delay = 0.0f;
  float DuraTime = 1.0f;
  TweenPlayType playType = TweenPlayType::None;
  std::shared_ptr<DG::Tweening::Tweener> tween;
  Tools::CallBack Finished;

  // Make the tween if there is none, then play it forward / backwards.
  void PlayForward();
  virtual void PlayReverse();
  // Puts the transform back where the tween starts (nothing in the base).
  virtual void ResetToBeginning() {}

  // Finished = call (replacing an earlier one) / no callback.
  void AddOnFinished(Tools::CallBack call) { Finished = std::move(call); }
  void ClearOnFinished() { Finished = nullptr; }
  // The current tween's time scale; nothing without a tween.
  void SetTimeScale(int time);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Makes `tween` (nothing in the base).
  virtual void CreatTween() {}
  // Delay, ease, completion callback, loops when Isloop, killed by the runtime on completion.
  virtual void SetTween();
  // The completion: forget a non-looping tween, then call Finished.
  void OnFinished();
  qz::engine::Transform& OwnTransform() const;

 private:
  bool HasLiveTween() const { return tween && tween->IsActive(); }
  void MakeTween();
};
