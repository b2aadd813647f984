// TweenRotation: turns its own transform to the local Euler angles `To`, interpolating the raw
// angles (the runtime's FastBeyond360: an end of 720 turns twice). ResetToBeginning sets `Form`.
#pragma once

#include "engine/math/vector3.h"
#include "ui/ui_tweener.h"

class TweenRotation : public UITweener {
 public:
  qz::engine::Vector3 Form;
  qz::engine::Vector3 To;

  void ResetToBeginning() override;

 protected:
  void CreatTween() override;
};
