/*
 * Sizes a rectangle from its own object's layout values, one axis at a time. Enabling, disabling,
 * a new mode or a size change only queues the rectangle with LayoutRebuilder; the size itself is
 * set when the layout callbacks reach FitAlongAxis. fit_ is indexed by axis, 0 for width and 1 for
 * height.
 */
#include "engine/ui/content_size_fitter.h"

#include <stdexcept>
#include <string>

#include "engine/scene_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"

namespace qz::engine {

RectTransform& ContentSizeFitter::rectTransform() const { return RectTransform::Ensure(*gameObject()); }

void ContentSizeFitter::Awake() { RectTransform::Ensure(*gameObject()); }

void ContentSizeFitter::OnEnable() {
  rectTransform();
  SetDirty();
}

void ContentSizeFitter::OnDisable() {
  // SetDirty does nothing for a disabled component, so the mark is made directly.
  if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) { SetFit(0, m); }

void ContentSizeFitter::SetVerticalFit(FitMode m) { SetFit(1, m); }

void ContentSizeFitter::SetFit(int axis, FitMode m) {
  const int v = static_cast<int>(m);
  // Checked before anything is stored, so a refused number leaves the old mode.
  if (v < 0 || v > 2) throw std::invalid_argument(std::string(axis == 0 ? "horizontalFit" : "verticalFit") + ": " +
                                                  std::to_string(v) + " is not a FitMode");
  if (fit_[axis] == m) return;
  fit_[axis] = m;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (!isActiveAndEnabled()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::FitAlongAxis(int axis) {
  const FitMode mode = fit_[axis];
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = rectTransform();
  const LayoutUtility::Sizes s = LayoutUtility::GetSizes(rect, axis);
  const float size = mode == FitMode::MinSize ? s.min : s.preferred;
  rect.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace qz::engine
