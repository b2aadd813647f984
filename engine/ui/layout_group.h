// LayoutGroup: the base of the components that size and place their object's children.
//
// The children it lays out (rectChildren) are the direct children that are rectangles, active in
// the hierarchy, and not taken out by an enabled LayoutIgnorer (a LayoutElement with
// ignoreLayout); they are gathered at each layout pass, in sibling order. A child it places gets
// its anchors at the parent's top-left corner (anchorMin = anchorMax = (0, 1)); a position `pos`
// along an axis is the distance of the child's edge from the group's left (x) or top (y) edge, so
// the child's anchoredPosition there is pos + size x pivot (x) or -(pos + size x (1 - pivot)) (y).
//
// The group is itself a layout element (priority 0): its min, preferred and flexible sizes are the
// totals its last CalculateLayoutInput* computed, padding included.
//
// Marks (layout_rebuilder.h): enabling, disabling, a change of a setting, a change of its children
// (added, removed, reordered), and a change of its own size when no layout group is on its parent.
// A change during a layout pass is laid out in the next frame's pass.
//
// padding (RectOffset, shared: see rect_offset.h), childAlignment (a TextAnchor: the column is
// the anchor % 3, left / centre / right, the row the anchor / 3, upper / middle / lower).
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/layout_values.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace qz::engine {

class LayoutGroup : public Component,
                    public LayoutValues,
                    public LayoutGroupController,
                    public RectSizeListener,
                    public RectChildrenListener {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  const std::shared_ptr<RectOffset>& padding() const { return padding_; }
  void SetPadding(std::shared_ptr<RectOffset> p);
  TextAnchor childAlignment() const { return child_alignment_; }
  // std::invalid_argument for a value outside the nine anchors.
  void SetChildAlignment(TextAnchor a);

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return total_min_.x; }
  float preferredWidth() const override { return total_preferred_.x; }
  float flexibleWidth() const override { return total_flexible_.x; }
  float minHeight() const override { return total_min_.y; }
  float preferredHeight() const override { return total_preferred_.y; }
  float flexibleHeight() const override { return total_flexible_.y; }
  int layoutPriority() const override { return 0; }

  void OnRectTransformDimensionsChange() override;
  void OnRectTransformChildrenChanged() override { SetDirty(); }

  RectTransform& rectTransform() const;
  // The children laid out by the last pass.
  const std::vector<Handle<RectTransform>>& rectChildren() const { return rect_children_; }

 protected:
  // Marks the group for the layout pass (the next frame's when a pass is running); nothing while
  // it is not active and enabled.
  void SetDirty();
  template <class V>
  void SetProperty(V& field, V value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  float GetTotalMinSize(int axis) const { return total_min_[axis]; }
  float GetTotalPreferredSize(int axis) const { return total_preferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return total_flexible_[axis]; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // 0, 0.5 or 1: where the alignment puts the children along `axis` (0 = left / top).
  float GetAlignmentOnAxis(int axis) const;
  // The offset from the group's left or top edge of a block `requiredSpaceWithoutPadding` long,
  // aligned within the space inside the padding of a group `available` long on that axis.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return GetStartOffset(axis, requiredSpaceWithoutPadding, rectTransform().rect().size()[axis]);
  }
  // Places the child at `pos` along `axis`, keeping its size there; `own` is the group's rect().
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, const Rect& own);
  // Places the child at `pos` along `axis` and gives it `size` there.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, const Rect& own);

 private:
  void GatherChildren();

  std::shared_ptr<RectOffset> padding_ = std::make_shared<RectOffset>();
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
  std::vector<Handle<RectTransform>> rect_children_;
  Vector2 total_min_;
  Vector2 total_preferred_;
  Vector2 total_flexible_;
};

}  // namespace qz::engine
