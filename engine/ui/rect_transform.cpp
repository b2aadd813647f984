/*
 * Converts between the layout values (anchors, pivot, size delta, anchored position) and the local
 * position the base transform stores. Once the rectangle is on an object its anchored position is
 * derived from the local position, so a setter that moves the anchor reference has to read it
 * first and write it back afterwards. Before that, a given position waits in pending_ until
 * Settle() can place it against the parent. Size changes travel down the tree:
 * SizeMayHaveChanged() compares with last_size_, notifies the listeners, then passes the old size
 * to the children through ParentResized(), which may continue the walk.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene_object.h"

namespace qz::engine {

namespace {

RectTransform* AsRect(const Handle<Transform>& t) { return t ? dynamic_cast<RectTransform*>(t.Get()) : nullptr; }

Vector2 SizeOf(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 parentSize) {
  return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

}  // namespace

// The position is copied out and pending_ emptied before placing it, since the setter asks for
// parentSize(), which comes back here and must find nothing waiting. A z that was not given falls
// back to the current local z.
void RectTransform::Settle() const {
  if (!pending_ || Detached()) return;
  const PendingPosition p = *pending_;
  pending_.reset();
  auto& self = const_cast<RectTransform&>(*this);
  self.SetAnchoredPosition3D(Vector3(p.xy.x, p.xy.y, p.z.value_or(localPosition().z)));
}

// The parent's rect() asks for its own parent's size in turn, so the walk climbs to a root or a
// plain transform and settles the rectangles it passes.
Vector2 RectTransform::parentSize() const {
  if (Detached()) return Vector2::zero;
  Settle();
  const RectTransform* p = AsRect(parent());
  return p ? p->rect().size() : Vector2::zero;
}

Vector2 RectTransform::ParentPivot() const {
  if (Detached()) return Vector2::zero;
  const RectTransform* p = AsRect(parent());
  return p ? p->pivot_ : Vector2::zero;
}

// For a 200 x 100 parent pivoted at its centre, with anchors and pivot at (1, 0), this is -(100,
// 50) + (200, 0) = (100, -50), the parent's lower-right corner.
Vector2 RectTransform::AnchorReference(Vector2 parent, Vector2 parentPivot) const {
  return -(parentPivot * parent) + parent * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

Rect RectTransform::rect() const {
  const Vector2 size = SizeOf(anchor_min_, anchor_max_, size_delta_, parentSize());
  return Rect(-(pivot_ * size), size);
}

Vector2 RectTransform::anchoredPosition() const {
  if (Detached()) return pending_ ? pending_->xy : Vector2(localPosition());
  Settle();
  const Vector3 lp = localPosition();
  return Vector2(lp.x, lp.y) - AnchorReference(parentSize(), ParentPivot());
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (Detached()) {
    // A z given earlier through SetAnchoredPosition3D() survives a later change of x and y alone.
    const std::optional<float> z = pending_ ? pending_->z : std::nullopt;
    pending_ = PendingPosition{v, z};
    return;
  }
  pending_.reset();
  const Vector2 at = AnchorReference(parentSize(), ParentPivot()) + v;
  SetLocalPosition(Vector3(at.x, at.y, localPosition().z));
}

void RectTransform::SetAnchoredPositionAlongAxis(int axis, float value, const Rect& parentRect) {
  if (Detached()) {
    Vector2 a = anchoredPosition();
    a[axis] = value;
    SetAnchoredPosition(a);
    return;
  }
  // Any waiting position is placed first; left in pending_, it would overwrite this value at the
  // next Settle().
  Settle();
  const Vector2 size = parentRect.size();
  // The parent rectangle's min is minus its pivot times its size, so this equals AnchorReference()
  // without walking up the parents again.
  const Vector2 reference = parentRect.min() + size * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
  Vector3 lp = localPosition();
  (axis == 0 ? lp.x : lp.y) = reference[axis] + value;
  SetLocalPosition(lp);
}

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 a = anchoredPosition();
  if (Detached() && pending_ && pending_->z) return {a.x, a.y, *pending_->z};
  return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  if (Detached()) {
    pending_ = PendingPosition{Vector2(v.x, v.y), v.z};
    return;
  }
  pending_.reset();
  const Vector2 at = AnchorReference(parentSize(), ParentPivot()) + Vector2(v.x, v.y);
  SetLocalPosition(Vector3(at.x, at.y, v.z));
}

namespace {
// Runs `change` on the rectangle's values keeping anchoredPosition, then lets the tree follow.
template <class F>
void Reshape(RectTransform& r, Vector2 anchored, F&& change) {
  // The caller read `anchored` before this point; after the change the same local position would
  // give a different anchored position.
  change();
  if (r.gameObject()) r.SetAnchoredPosition(anchored);  // detached: the position waits as it is
}
}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
  Reshape(*this, anchoredPosition(), [&] { anchor_min_ = v; });
  SizeMayHaveChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Reshape(*this, anchoredPosition(), [&] { anchor_max_ = v; });
  SizeMayHaveChanged();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  size_delta_ = v;  // the anchor reference does not depend on sizeDelta
  SizeMayHaveChanged();
}

void RectTransform::SetPivot(Vector2 v) {
  const Vector2 oldPivot = pivot_;
  const Vector2 size = rect().size();
  Reshape(*this, anchoredPosition(), [&] { pivot_ = v; });
  // Children stand relative to the pivot: they follow the rectangle.
  if (Detached()) return;
  // A pivot change alone leaves the size as it was, so SizeMayHaveChanged() would return before
  // reaching the children. They are moved here, with the old pivot to recover their anchored
  // positions.
  for (const ObjectHandle& child : sceneObject().children()) {
    if (auto* c = dynamic_cast<RectTransform*>(&child->transform())) c->ParentResized(size, oldPivot);
  }
  SizeMayHaveChanged();
}

// Keeps the upper-right corner in place: the size shrinks by the offset and the pivot point moves
// by the share of it that lies beyond the pivot. With pivot 0.5, moving offsetMin.x from 10 to 20
// takes 10 off sizeDelta.x and adds 5 to the anchored x.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  const Vector2 anchored = anchoredPosition() + offset * (Vector2::one - pivot_);
  size_delta_ -= offset;
  SetAnchoredPosition(anchored);
  SizeMayHaveChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  const Vector2 anchored = anchoredPosition() + offset * pivot_;
  size_delta_ += offset;
  SetAnchoredPosition(anchored);
  SizeMayHaveChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Vector2 d = size_delta_;
  // Solves the size formula for sizeDelta: 50 wide under a 200 wide parent with anchors 0 to 1
  // gives 50 - 200 = -150.
  d[i] = size - parentSize()[i] * (anchor_max_[i] - anchor_min_[i]);
  SetSizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> c = GetLocalCorners();
  for (Vector3& v : c) v = TransformPoint(v);
  return c;
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
  if (auto* r = dynamic_cast<RectTransform*>(&object.transform())) {
    r->Settle();
    return *r;
  }
  auto& r = static_cast<RectTransform&>(object.ReplaceTransform(std::make_unique<RectTransform>()));
  r.Settle();
  // The children were placed against a plain transform: a rectangle of no size at the origin.
  for (const ObjectHandle& child : object.children()) {
    // With a zero size and pivot the old reference is the origin, so a child's local x and y are
    // taken as its anchored position.
    if (auto* c = dynamic_cast<RectTransform*>(&child->transform())) c->ParentResized(Vector2::zero, Vector2::zero);
  }
  return r;
}

void RectTransform::OnParentChanged() {
  Settle();
  // The pose was kept (or the local values were, as asked); only the size can have changed.
  SizeMayHaveChanged();
}

void RectTransform::PlacedWithoutScenePosition() {
  if (!pending_) pending_ = PendingPosition{Vector2::zero, std::nullopt};
}

void RectTransform::OnChildrenChanged() {
  for (const Handle<Component>& c : sceneObject().components()) {
    if (auto* l = dynamic_cast<RectChildrenListener*>(c.Get())) l->OnRectTransformChildrenChanged();
  }
}

void RectTransform::ParentResized(Vector2 oldParentSize, Vector2 oldParentPivot) {
  const Vector3 lp = localPosition();
  // The parent already has its new values, so the anchored position must be recovered with the old
  // ones before it is written back.
  const Vector2 anchored = Vector2(lp.x, lp.y) - AnchorReference(oldParentSize, oldParentPivot);
  SetAnchoredPosition(anchored);
  SizeMayHaveChanged();
}

void RectTransform::SizeMayHaveChanged() {
  const Vector2 size = rect().size();
  if (Detached()) {
    last_size_ = size;  // nobody listens yet
    return;
  }
  if (size.x == last_size_.x && size.y == last_size_.y) return;
  const Vector2 old = last_size_;
  // Stored before anyone is told, so a listener that resizes this rectangle again is compared with
  // the size being announced.
  last_size_ = size;
  Notify();
  for (const ObjectHandle& child : sceneObject().children()) {
    if (auto* c = dynamic_cast<RectTransform*>(&child->transform())) c->ParentResized(old, pivot_);
  }
}

void RectTransform::Notify() {
  for (const Handle<Component>& c : sceneObject().components()) {
    if (auto* l = dynamic_cast<RectSizeListener*>(c.Get())) l->OnRectTransformDimensionsChange();
  }
}

}  // namespace qz::engine
