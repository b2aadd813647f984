/*
 * Turns the children's sizes into the group's totals and then into places, one axis at a time (0
 * is width, 1 is height). CalcAlongAxis stores the totals through SetLayoutInputForAxis and
 * SetChildrenAlongAxis reads them back through the GetTotal calls, so the first has to run before
 * the second on the same axis. Both take sizes from ChildSizes, which keeps the totals in line
 * with the sizes handed out.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/math/math_util.h"

namespace qz::engine {

using math::Clamp;
using math::Clamp01;
using math::Lerp;

LayoutUtility::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
  LayoutUtility::Sizes s;
  if (control_[axis]) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    s.min = child.sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0.0f;
  }
  // Raises without replacing: a child with flexible 2 keeps it and still gets twice the share of
  // one raised to 1.
  if (force_expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padded = static_cast<float>(axis == 0 ? padding()->horizontal() : padding()->vertical());
  float totalMin = padded;
  float totalPreferred = padded;
  float totalFlexible = 0.0f;
  // True on the axis the children do not line up on: a row (isVertical false) gives false for axis
  // 0 and true for axis 1.
  const bool across = isVertical != (axis == 1);
  const auto& children = rectChildren();
  for (const Handle<RectTransform>& h : children) {
    if (!h) continue;
    const LayoutUtility::Sizes s = ChildSizes(*h, axis);
    if (across) {
      totalMin = std::max(s.min + padded, totalMin);
      totalPreferred = std::max(s.preferred + padded, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // The loop adds a spacing after each child, one too many: preferred widths 100 and 60 with
  // padding 30 and spacing 5 sum to 200, then 195. An empty group has none to take back.
  if (!across && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const Rect own = rectTransform().rect();
  const float size = own.size()[axis];
  const RectOffset& pad = *padding();
  const float padded = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
  const float alignment = GetAlignmentOnAxis(axis);
  const bool across = isVertical != (axis == 1);
  const auto& children = rectChildren();
  if (across) {
    const float inner = size - padded;
    for (const Handle<RectTransform>& h : children) {
      if (!h) continue;
      RectTransform& child = *h;
      const LayoutUtility::Sizes s = ChildSizes(child, axis);
      const float required = Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
      const float start = GetStartOffset(axis, required, size);
      if (control_[axis]) {
        SetChildAlongAxis(child, axis, start, required, own);
      } else {
        const float offsetInCell = (required - child.sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell, own);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
  float flexibleMultiplier = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.0f) {
    if (GetTotalFlexibleSize(axis) == 0.0f) {
      // The padding is taken off because GetStartOffset allows for it: 235 - 30 = 205 in a width
      // of 300, aligned right with padding 10 and 20, starts at 75.
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padded, size);
    } else if (GetTotalFlexibleSize(axis) > 0.0f) {
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0.0f;
  // Equal totals would divide by zero; the blend then stays 0 and the min sizes are used.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minMaxLerp = Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  }
  for (const Handle<RectTransform>& h : children) {
    if (!h) continue;
    RectTransform& child = *h;
    const LayoutUtility::Sizes s = ChildSizes(child, axis);
    float childSize = Lerp(s.min, s.preferred, minMaxLerp);
    childSize += s.flexible * flexibleMultiplier;
    if (control_[axis]) {
      SetChildAlongAxis(child, axis, pos, childSize, own);
    } else {
      // The child sits in a cell of the computed size: 60 wide in a cell of 140, centred, it moves
      // 40 in, and pos then advances by the whole cell.
      const float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, own);
    }
    pos += childSize + spacing_;
  }
}

}  // namespace qz::engine
