/*
 * Makes relative one-axis moves for both directions; a reverse negates the delta and sets up its
 * tween itself.
 */
#include "ui/tween_position_add.h"

#include "engine/tween/dotween.h"

void TweenPositionAdd::Awake() { localPosition = OwnTransform().localPosition(); }

void TweenPositionAdd::MakeAxisTween(float delta) {
  const int axis = static_cast<int>(addDic);
  if (axis < 0 || axis > 2) return;
  tween = DG::Tweening::DOTween::DOLocalMoveAxis(OwnTransform(), axis, delta, DuraTime);
  tween->SetRelative(true);
}

void TweenPositionAdd::CreatTween() { MakeAxisTween(AddDelta); }

void TweenPositionAdd::PlayReverse() {
  const int axis = static_cast<int>(addDic);
  // MakeAxisTween makes no tween for such an axis, so going on would set up an earlier or null
  // one.
  if (axis < 0 || axis > 2) return;
  MakeAxisTween(-AddDelta);
  SetTween();
  tween->SetAutoKill(true);
}

void TweenPositionAdd::ResetToBeginning() { OwnTransform().SetLocalPosition(localPosition); }
