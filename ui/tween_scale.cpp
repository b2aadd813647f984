/*
 * Makes the scaling toward To, and on reset writes Form straight to the transform.
 */
#include "ui/tween_scale.h"

#include "engine/tween/dotween.h"

void TweenScale::CreatTween() { tween = DG::Tweening::DOTween::DOScale(OwnTransform(), To, DuraTime); }

void TweenScale::ResetToBeginning() { OwnTransform().SetLocalScale(Form); }
