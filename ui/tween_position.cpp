/*
 * Makes a relative move of Rtran when that handle yields a transform, and otherwise an absolute
 * move of the component's own transform.
 */
#include "ui/tween_position.h"

#include "engine/tween/dotween.h"

void TweenPosition::CreatTween() {
  if (qz::engine::RectTransform* r = Rtran.Get()) {
    tween = DG::Tweening::DOTween::DOLocalMove(*r, To, DuraTime);
    tween->SetRelative(true);
  } else {
    tween = DG::Tweening::DOTween::DOLocalMove(OwnTransform(), To, DuraTime);
  }
}

void TweenPosition::ResetToBeginning() { OwnTransform().SetLocalPosition(Form); }
