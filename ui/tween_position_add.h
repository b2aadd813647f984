// TweenPositionAdd: moves its own transform along one axis by `AddDelta` (a relative tween, from
// wherever it stands when the tween starts). PlayReverse makes a new tween by -AddDelta, which
// starts by itself; it replaces the reference to an earlier tween without stopping that one, so a
// reverse during a forward move runs both at once. An axis other than x, y, z makes no tween.
// ResetToBeginning puts the transform back at the local position saved when the component woke.
#pragma once

#include "engine/math/vector3.h"
#include "ui/ui_tweener.h"

class TweenPositionAdd : public UITweener {
 public:
  enum class AddType { x = 0, y = 1, z = 2 };

  AddType addDic = AddType::x;
  float AddDelta = 0.0f;
  qz::engine::Vector3 localPosition;

  void Awake() override;
  void PlayReverse() override;
  void ResetToBeginning() override;

 protected:
  void CreatTween() override;

 private:
  void MakeAxisTween(float delta);
};
