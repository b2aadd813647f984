// ContentSizeFitter: sizes its own rectangle from the layout values of its object.
//
// Per axis (horizontalFit, verticalFit): Unconstrained leaves the size alone; MinSize sets it to
// LayoutUtility's min size, PreferredSize to the preferred size, with the current anchors
// (SetSizeWithCurrentAnchors), in the layout pass: the width in the horizontal step, the height in
// the vertical one, before the layout groups on the same object place the children.
// The values come from the layout elements on its own object only (a layout group, a text, an
// image, a LayoutElement): an object with none has a min and preferred size of 0, so a fitter
// there shrinks its rectangle to 0 on that axis at the next pass.
//
// Marks (layout_rebuilder.h): enabling, disabling, a change of a fit mode, a change of its own
// size.
#pragma once

#include "engine/component.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/rect_transform.h"

namespace qz::engine {

class ContentSizeFitter : public Component, public LayoutSelfController, public RectSizeListener {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode m);
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode m);

  void SetLayoutHorizontal() override { FitAlongAxis(0); }
  void SetLayoutVertical() override { FitAlongAxis(1); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

  RectTransform& rectTransform() const;

 private:
  void SetFit(int axis, FitMode m);
  void FitAlongAxis(int axis);
  void SetDirty();

  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace qz::engine
