/*
 * Gives derived groups their common ground: it collects the children to lay out, keeps size totals
 * per axis, and turns a position along an axis into a child's anchors and anchored position. The
 * horizontal input step refills the child list, so it has to run before anything in the pass reads
 * that list. Changes to a setting end in SetDirty, which hands the group's rectangle to
 * LayoutRebuilder.
 */
#include "engine/ui/layout_group.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_roles.h"

namespace qz::engine {

RectTransform& LayoutGroup::rectTransform() const { return RectTransform::Ensure(*gameObject()); }

void LayoutGroup::Awake() { RectTransform::Ensure(*gameObject()); }

void LayoutGroup::OnEnable() {
  rectTransform();
  SetDirty();
}

void LayoutGroup::OnDisable() {
  // Drops the last pass's handles, then marks the rectangle directly, without SetDirty's
  // active-and-enabled test.
  rect_children_.clear();
  if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::SetPadding(std::shared_ptr<RectOffset> p) {
  if (!p) p = std::make_shared<RectOffset>();
  // Compares pointers, not values: a different object with equal numbers still marks the group.
  // padding_ is never null past this point, which GetStartOffset relies on.
  if (p == padding_) return;
  padding_ = std::move(p);
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  const int v = static_cast<int>(a);
  if (v < 0 || v > 8) throw std::invalid_argument("childAlignment: " + std::to_string(v) + " is not a TextAnchor");
  SetProperty(child_alignment_, a);
}

void LayoutGroup::SetDirty() {
  if (!isActiveAndEnabled()) return;
  // An ordinary mark could be dropped while the pass holds this root in its queue, so the change
  // goes to the next pass.
  if (LayoutRebuilder::IsRebuildingLayout()) {
    LayoutRebuilder::MarkForNextPass(rectTransform());
  } else {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  }
}

void LayoutGroup::OnRectTransformDimensionsChange() {
  // Inside a larger layout the parent's group lays this one out again when needed.
  const ObjectHandle p = gameObject()->parent();
  if (p && p->GetComponent<LayoutGroup>()) return;
  SetDirty();
}

void LayoutGroup::GatherChildren() {
  rect_children_.clear();
  for (const ObjectHandle& child : gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    Transform& t = child->transform();
    // The exact type match spares the cast in the common case; a child with a plain Transform
    // gives null and is skipped.
    auto* rect = typeid(t) == typeid(RectTransform) ? static_cast<RectTransform*>(&t) : dynamic_cast<RectTransform*>(&t);
    if (rect == nullptr) continue;
    bool ignored = false;
    bool kept = false;
    child->ForEachComponent([&](const Component& c) {
      const LayoutIgnorer* ignorer = LayoutRoles::Of(c).As<LayoutIgnorer>(c);
      if (ignorer != nullptr && c.enabled()) (ignorer->IgnoresLayout() ? ignored : kept) = true;
    });
    // Any ignorer that keeps it in the layout wins.
    if (!ignored || kept) rect_children_.push_back(Handle<RectTransform>::From(rect));
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { GatherChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  total_min_[axis] = min;
  total_preferred_[axis] = preferred;
  total_flexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(child_alignment_);
  // Middle right is 5: 5 % 3 = 2 gives 1 across, 5 / 3 = 1 gives 0.5 down.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
  const RectOffset& pad = *padding_;
  const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
  // With 200 available, padding 8 left and 6 right, and a block of 100, the surplus is 86;
  // centred, the block starts at 8 + 43 = 51. A block that is too long makes the surplus negative,
  // and centre or right alignment then moves the start back.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? pad.left : pad.top) + surplus * GetAlignmentOnAxis(axis);
}

namespace {
void AnchorTopLeft(RectTransform& child) {
  const Vector2 up(0.0f, 1.0f);
  if (child.anchorMin() != up) child.SetAnchorMin(up);
  if (child.anchorMax() != up) child.SetAnchorMax(up);
}

float AnchoredAlong(int axis, float pos, float size, float pivot) {
  // Anchored y grows upward while pos grows downward: pos 45, size 40 and pivot 0.5 give -45 - 20
  // = -65.
  return axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot);
}
}  // namespace

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, const Rect& own) {
  AnchorTopLeft(child);
  child.SetAnchoredPositionAlongAxis(axis, AnchoredAlong(axis, pos, child.sizeDelta()[axis], child.pivot()[axis]), own);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, const Rect& own) {
  // Once both anchors sit on one point, sizeDelta is the size itself, so this precedes the size
  // write below.
  AnchorTopLeft(child);
  Vector2 d = child.sizeDelta();
  if (d[axis] != size) {
    d[axis] = size;
    child.SetSizeDelta(d);
  }
  child.SetAnchoredPositionAlongAxis(axis, AnchoredAlong(axis, pos, size, child.pivot()[axis]), own);
}

}  // namespace qz::engine
