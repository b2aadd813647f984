// Transform: the position, rotation and scale of a scene object, and its face in the hierarchy.
//
// Every SceneObject owns exactly one Transform (SceneObject::transform()), created with it and
// destroyed with it; it cannot be destroyed on its own. The parent/child tree is the scene
// object's tree: Transform::SetParent and SceneObject::SetParent are the same operation, and the
// children's order is the sibling order.
//
// Local values are relative to the parent (the world for a root). The world pose is
// parentWorld * TRS(localPosition, localRotation, localScale); it is computed on demand and cached
// until the object or one of its parents changes (a change marks the object's subtree dirty, so
// reading an unchanged pose costs no matrix work). lossyScale is the world scale read back from
// the world matrix without its rotation: exact for uniform scales and for scales whose axes stay
// aligned with the rotations; a non-uniform scale under a rotated child gives a skewed world
// matrix, which no scale vector describes exactly.
//
// Euler angles: see quaternion.h (z, then x, then y; read back into [0, 360)).
//
// A class derived from Transform (an interface rectangle) can take its place on an object with
// SceneObject::ReplaceTransform; the local pose and the place in the tree stay.
//
// Main-thread only, like every scene object.
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace qz::engine {

class SceneObject;

// The space of a Translate or Rotate.
enum class Space { World = 0, Self = 1 };

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  // --- local pose ---
  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return local_rotation_; }
  // Normalised on the way in.
  void SetLocalRotation(Quaternion q);
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // --- world pose ---
  Vector3 position() const { return World().local_to_world.GetPosition(); }
  void SetPosition(Vector3 p);
  Quaternion rotation() const { return World().rotation; }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 lossyScale() const;
  const Matrix4x4& localToWorldMatrix() const { return World().local_to_world; }
  const Matrix4x4& worldToLocalMatrix() const;

  // The object's axes in world space (unit vectors; scale does not count).
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }
  // Turns the object so that the axis points along `v` (forward keeps the world up as up).
  void SetRight(Vector3 v);
  void SetUp(Vector3 v);
  void SetForward(Vector3 v);

  // --- conversions between local and world space ---
  // Points: scale, rotation and translation. Directions: rotation only (length kept). Vectors:
  // scale and rotation.
  Vector3 TransformPoint(Vector3 p) const { return World().local_to_world.MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return World().local_to_world.MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const;

  // --- movement ---
  // Moves by `translation` in the object's own axes (Self) or the world's.
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  // Moves by `translation` in the axes of `relativeTo` (the world when it is null).
  void Translate(Vector3 translation, const Transform* relativeTo);
  // Turns by Euler angles (z, then x, then y) about the object's own axes (Self) or the world's.
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  // Turns about the world axis `axis` through the world point `point` (position and rotation).
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  // Turns so that forward points at the target and up is as close to `worldUp` as it can be.
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up);
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

  // --- hierarchy (the scene object's tree) ---
  // The parent's transform, null for a root.
  Handle<Transform> parent() const;
  // Moves the object under `parent` (a root for null) as its last child. With
  // `worldPositionStays` the world position, rotation and (as far as a scale vector can) scale
  // are kept and the local values change; without, the local values are kept. Errors as
  // SceneObject::SetParent.
  void SetParent(const Handle<Transform>& parent, bool worldPositionStays = true);
  // The topmost parent (itself for a root).
  Handle<Transform> root() const;
  int childCount() const;
  // The child at `index` in sibling order (0-based); std::out_of_range outside 0..count-1.
  Handle<Transform> GetChild(int index) const;
  // The descendant at `path`: names separated by "/", each step a direct child (the first in
  // sibling order with that name; objects pending destruction are skipped). Null when a step is
  // missing or the path is empty.
  Handle<Transform> Find(std::string_view path) const;
  // True for the object itself and for every descendant of `parent`.
  bool IsChildOf(const Transform& parent) const;
  // Makes every child a root (their world pose stays).
  void DetachChildren();
  // The place among the parent's children (0 first drawn/visited); for a root, among the scene's
  // roots in creation order (setting it on a root changes nothing).
  int GetSiblingIndex() const;
  // Moves the object to `index` among its siblings (clamped into 0..count-1).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // The scene object (never null while the transform lives).
  SceneObject& sceneObject() const { return *object_; }

  // A scene file or template made this object without a "position": the local position is the
  // default one. A transform class with its own notion of a default place (an interface rectangle,
  // whose default is an anchored position of 0) takes it here; a plain transform stays at 0.
  virtual void PlacedWithoutScenePosition() {}

 protected:
  // Called after the object moved to another parent (or to the roots).
  virtual void OnParentChanged() {}
  // Called after a child was added, removed or moved to another place among its siblings.
  virtual void OnChildrenChanged() {}

 private:
  friend class SceneObject;

  struct WorldPose {
    Matrix4x4 local_to_world;
    Quaternion rotation;
    Matrix4x4 world_to_local;   // valid while inverse_valid
    bool inverse_valid = false;
  };
  // The cached world pose, recomputed (with the parents') when dirty.
  const WorldPose& World() const {
    if (world_dirty_) UpdateWorld();
    return world_;
  }
  void UpdateWorld() const;
  // Marks the subtree's world poses stale. A dirty object's whole subtree is always dirty, so
  // marking stops at the first dirty object.
  void MarkWorldDirty();
  void MarkChildrenDirty();
  // After a change of the local position only: moves the cached world translation to `world`
  // (when the cache is valid) instead of dropping the whole pose.
  void MoveCachedTranslation(Vector3 world);
  Transform* ParentTransform() const;
  // Copies the local pose of another transform (used when one replaces another).
  void CopyLocalPose(const Transform& other);
  // After a move to another parent: sets the local values that give the old world pose again.
  void KeepWorldPose(const Matrix4x4& oldWorld, Quaternion oldRotation);

  SceneObject* object_ = nullptr;  // the owner; set by SceneObject before any use
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_{1.0f, 1.0f, 1.0f};
  mutable WorldPose world_;
  mutable bool world_dirty_ = true;
};

}  // namespace qz::engine
