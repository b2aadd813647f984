// HorizontalOrVerticalLayoutGroup: children in one row (horizontal) or one column (vertical), in
// sibling order, `spacing` apart, inside the padding.
//
// A child's sizes along an axis: with childControlWidth / childControlHeight its layout values
// (LayoutUtility), else its current size (min = preferred = sizeDelta, flexible 0); with
// childForceExpandWidth / Height its flexible size is at least 1.
//
// Along the row (column): the group's min and preferred are the sum of the children's plus the
// spacing between them and the padding; its flexible the sum of theirs. The children get their
// min sizes when the group is no larger than the total min, their preferred sizes when it is as
// large as the total preferred, a blend of the two in between; space beyond the total preferred
// goes to the children in proportion to their flexible sizes, or, when none is flexible, the
// block of children is placed by childAlignment.
// Across: the group's min and preferred are the largest child's plus the padding, its flexible
// the largest child's. Each child gets the space inside the padding, but at least its min and at
// most its preferred (its flexible size above 0 lets it take all of it); a child not controlled
// keeps its size and is placed by childAlignment within that space.
//
// Defaults: spacing 0, every flag true (controlled and expanded both ways).
#pragma once

#include "engine/ui/layout_group.h"
#include "engine/ui/layout_utility.h"

namespace qz::engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float v) { SetProperty(spacing_, v); }
  bool childForceExpandWidth() const { return force_expand_[0]; }
  void SetChildForceExpandWidth(bool v) { SetProperty(force_expand_[0], v); }
  bool childForceExpandHeight() const { return force_expand_[1]; }
  void SetChildForceExpandHeight(bool v) { SetProperty(force_expand_[1], v); }
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool v) { SetProperty(control_[0], v); }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool v) { SetProperty(control_[1], v); }

 protected:
  // The group's totals along `axis`; `isVertical` says which axis the children line up on.
  void CalcAlongAxis(int axis, bool isVertical);
  // Sizes and places the children along `axis`.
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  LayoutUtility::Sizes ChildSizes(const RectTransform& child, int axis) const;

  float spacing_ = 0.0f;
  bool force_expand_[2] = {true, true};
  bool control_[2] = {true, true};
};

}  // namespace qz::engine
