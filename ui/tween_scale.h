// TweenScale: scales its own transform to `To`. ResetToBeginning sets the local scale `Form`.
#pragma once

#include "engine/math/vector3.h"
#include "ui/ui_tweener.h"

class TweenScale : public UITweener {
 public:
  qz::engine::Vector3 Form;
  qz::engine::Vector3 To;

  void ResetToBeginning() override;

 protected:
  void CreatTween() override;
};
