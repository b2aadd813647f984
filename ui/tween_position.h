// TweenPosition: moves to `To`. With `Rtran` set (in the scene) the tween moves Rtran by `To` from
// wherever it stands when the tween starts (a relative tween); without it, the component's own
// transform moves to the local position `To`. ResetToBeginning puts the own transform at `Form`.
#pragma once

#include "engine/handle.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_tweener.h"

class TweenPosition : public UITweener {
 public:
  qz::engine::Handle<qz::engine::RectTransform> Rtran;
  qz::engine::Vector3 Form;
  qz::engine::Vector3 To;

  void ResetToBeginning() override;

 protected:
  void CreatTween() override;
};
