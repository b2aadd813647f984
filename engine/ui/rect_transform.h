// RectTransform: the transform of an interface object, a rectangle placed relative to its
// parent's rectangle.
//
// The parent's rectangle (zero when the parent is no RectTransform, or for a root) gives the
// anchors their meaning: anchorMin/anchorMax are fractions of the parent's size, pivot a fraction
// of this rectangle's own size.
//   size     = (anchorMax - anchorMin) * parentSize + sizeDelta
//   rect     = (-pivot * size, size)                           (local space, the pivot at 0)
//   local xy = parentRect.min + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot)
//              + anchoredPosition
// The local z is anchoredPosition3D.z. anchoredPosition is kept when the anchors, the pivot or
// the parent's size change (the local position follows); writing the local position moves it.
// offsetMin/offsetMax are the lower-left and upper-right corners relative to the anchors.
//
// Adding a RectTransform to an object replaces its plain Transform (the pose and the tree stay).
// Values set before the rectangle is on an object (a scene file's fields) are kept as given; an
// anchored position given then is placed against the parent when the rectangle is first used on
// its object (or gets its parent).
//
// Whenever the size of a rectangle changes (its own values, its parent's size, a new parent), the
// components of its object that implement RectSizeListener hear OnRectTransformDimensionsChange
// at once, children after their parent. Components implementing RectChildrenListener hear a
// change of the object's children.
//
// Main-thread only, like every transform.
#pragma once

#include <array>
#include <optional>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/transform.h"

namespace qz::engine {

// Mixed into a component that wants to hear that its object's rectangle changed size.
class RectSizeListener {
 public:
  virtual void OnRectTransformDimensionsChange() = 0;

 protected:
  ~RectSizeListener() = default;
};

// Mixed into a component that wants to hear that its object's children changed: one was added or
// removed, or the siblings were reordered.
class RectChildrenListener {
 public:
  virtual void OnRectTransformChildrenChanged() = 0;

 protected:
  ~RectChildrenListener() = default;
};

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vector2 v);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);
  Vector2 offsetMin() const { return anchoredPosition() - size_delta_ * pivot_; }  // NOLINT
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const { return anchoredPosition() + size_delta_ * (Vector2::one - pivot_); }
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (see the header comment).
  Rect rect() const;
  // Sets sizeDelta on one axis so that the size becomes `size` with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // The corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The same in local space.
  std::array<Vector3, 4> GetLocalCorners() const;

  // The parent's rectangle size (zero without a RectTransform parent).
  Vector2 parentSize() const;
  // Sets anchoredPosition on one axis (0 = x, 1 = y) for a parent whose rectangle is `parentRect`
  // (its rect(), which the caller measured once for many children: the layout pass).
  void SetAnchoredPositionAlongAxis(int axis, float value, const Rect& parentRect);

  // The object's RectTransform, put in place of its plain transform when it has none (children
  // that are rectangles already keep their anchored positions against the new parent rectangle).
  static RectTransform& Ensure(SceneObject& object);

  // A scene object placed by its rectangle alone: an anchored position not given in the file is
  // 0 (against the parent, once parented), not whatever the plain local position 0 would mean.
  void PlacedWithoutScenePosition() override;

 protected:
  void OnParentChanged() override;
  void OnChildrenChanged() override;

 private:
  struct PendingPosition {
    Vector2 xy;
    std::optional<float> z;
  };
  bool Detached() const { return !gameObject(); }
  // Places an anchored position given while detached, once on an object.
  void Settle() const;
  // The anchor reference point in the parent's space for a parent of size `parent`.
  Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;
  Vector2 ParentPivot() const;
  // After a change of this rectangle's values: announces size changes down the tree.
  void SizeMayHaveChanged();
  // The parent's size changed from `oldParent` (pivot kept): keeps anchoredPosition, then checks
  // this rectangle's size.
  void ParentResized(Vector2 oldParentSize, Vector2 parentPivot);
  void Notify();

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 size_delta_{100.0f, 100.0f};
  Vector2 last_size_{100.0f, 100.0f};  // the size last announced
  mutable std::optional<PendingPosition> pending_;
};

}  // namespace qz::engine
