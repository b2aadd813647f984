/*
 * Makes the turn toward To, and on reset writes Form straight to the transform.
 */
#include "ui/tween_rotation.h"

#include "engine/tween/dotween.h"

void TweenRotation::CreatTween() {
  tween = DG::Tweening::DOTween::DOLocalRotate(OwnTransform(), To, DuraTime, DG::Tweening::RotateMode::FastBeyond360);
}

void TweenRotation::ResetToBeginning() { OwnTransform().SetLocalEulerAngles(Form); }
