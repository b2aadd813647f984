/*
 * Keeps a lazily cached world pose on top of the local values, and offers the hierarchy calls that
 * work on the owning scene object's tree. Setters store local values and mark the subtree stale;
 * the next world read recomputes through UpdateWorld, going up as far as the nearest clean
 * ancestor. World-space setters first convert their argument into the parent's space. Changes of
 * position alone take a shortcut that patches the cached translation and keeps the rest of the
 * matrix.
 */
#include "engine/transform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/scene_object.h"

namespace qz::engine {

namespace {
// The scale left in the upper 3x3 of `m` once rotation `r` is taken out of it (its diagonal).
Vector3 ScaleWithout(const Matrix4x4& m, Quaternion r) {
  // For a matrix R * S with scale (2, 3, 4), removing R leaves 2, 3, 4 on the diagonal.
  // Off-diagonal terms, which a skewed matrix has, are dropped.
  const Matrix4x4 s = Matrix4x4::Rotate(Quaternion::Inverse(r)) * m;
  return {s.m(0, 0), s.m(1, 1), s.m(2, 2)};
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

Transform* Transform::ParentTransform() const {
  SceneObject* p = object_->parent_;
  return p != nullptr ? p->transform_.get() : nullptr;
}

void Transform::UpdateWorld() const {
  const Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
  if (const Transform* p = ParentTransform()) {
    const WorldPose& pw = p->World();
    world_.local_to_world = pw.local_to_world * local;
    // Rotations are composed as quaternions and not read back from the matrix, where scale and
    // skew are mixed in.
    world_.rotation = pw.rotation * local_rotation_;
  } else {
    world_.local_to_world = local;
    world_.rotation = local_rotation_;
  }
  world_.inverse_valid = false;
  world_dirty_ = false;
}

void Transform::MarkWorldDirty() {
  // Several setters in a row therefore walk the subtree once; the next walk happens only after a
  // read has made the pose clean again.
  if (world_dirty_) return;
  world_dirty_ = true;
  MarkChildrenDirty();
}

void Transform::MarkChildrenDirty() {
  for (SceneObject* c : object_->children_) c->transform_->MarkWorldDirty();
}

// Rotation and scale in the cached matrix stay valid, but the children still go stale because
// their matrices are built from this one.
void Transform::MoveCachedTranslation(Vector3 world) {
  if (world_dirty_) return;  // its subtree is dirty already
  world_.local_to_world.m(0, 3) = world.x;
  world_.local_to_world.m(1, 3) = world.y;
  world_.local_to_world.m(2, 3) = world.z;
  world_.inverse_valid = false;
  MarkChildrenDirty();
}

// Does not touch the dirty flag; a newly made transform starts dirty, so its first world read uses
// the copied values.
void Transform::CopyLocalPose(const Transform& other) {
  local_position_ = other.local_position_;
  local_rotation_ = other.local_rotation_;
  local_scale_ = other.local_scale_;
}

// Runs once the object has its new parent, because ParentTransform reads the current one; the old
// pose must be taken before the move. An object at world x 10 put under an unrotated, unscaled
// parent at x 4 gets local x 6.
void Transform::KeepWorldPose(const Matrix4x4& oldWorld, Quaternion oldRotation) {
  Matrix4x4 relative = oldWorld;
  Quaternion rotation = oldRotation;
  if (const Transform* p = ParentTransform()) {
    relative = p->worldToLocalMatrix() * oldWorld;
    rotation = Quaternion::Inverse(p->rotation()) * oldRotation;
  }
  local_position_ = relative.GetPosition();
  local_rotation_ = Quaternion::Normalize(rotation);
  local_scale_ = ScaleWithout(relative, local_rotation_);
  MarkWorldDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  local_position_ = p;
  if (world_dirty_) return;
  // A clean object has clean parents, so the parent's matrix costs nothing here.
  const Transform* parent = ParentTransform();
  MoveCachedTranslation(parent != nullptr ? parent->World().local_to_world.MultiplyPoint3x4(p) : p);
}

// Normalising on each set keeps rounding from building up when Rotate multiplies onto the stored
// value again and again.
void Transform::SetLocalRotation(Quaternion q) {
  local_rotation_ = Quaternion::Normalize(q);
  MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  local_scale_ = s;
  MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  local_position_ = p;
  local_rotation_ = Quaternion::Normalize(q);
  MarkWorldDirty();
}

// Under an unrotated parent at x 1 with scale 2, world x 5 becomes local x 2. A clean cache takes
// `p` itself, not the local value multiplied back, which avoids a rounding step.
void Transform::SetPosition(Vector3 p) {
  const Transform* parent = ParentTransform();
  local_position_ = parent != nullptr ? parent->InverseTransformPoint(p) : p;
  MoveCachedTranslation(p);
}

// World rotation is parent * local, so the parent's inverse goes on the left; quaternion products
// do not commute.
void Transform::SetRotation(Quaternion q) {
  const Transform* parent = ParentTransform();
  SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  // Turning an object does not move its own origin, so the order does not change the result.
  // Position goes first because the rotation marks the pose dirty, which rules out the translation
  // shortcut.
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  const WorldPose& w = World();
  return ScaleWithout(w.local_to_world, w.rotation);
}

// The inverse is computed at most once per pose. The returned reference points into the cache, so
// its contents change when the pose is recomputed and the inverse is read again.
const Matrix4x4& Transform::worldToLocalMatrix() const {
  const WorldPose& w = World();
  if (!w.inverse_valid) {
    world_.world_to_local = w.local_to_world.inverse();
    world_.inverse_valid = true;
  }
  return world_.world_to_local;
}

void Transform::SetRight(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::right, v)); }
void Transform::SetUp(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::up, v)); }
void Transform::SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v)); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // A Self move ignores scale: (0, 0, 1) on an object scaled by 3 travels 1 unit, not 3.
  SetPosition(position() + (relativeTo == Space::World ? translation : TransformDirection(translation)));
}

void Transform::Translate(Vector3 translation, const Transform* relativeTo) {
  SetPosition(position() + (relativeTo != nullptr ? relativeTo->TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies the
    // world rotation on the left to turn about the world's.
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  // Rotates the offset from the pivot: with the point at x 1 and the object at x 3, half a turn
  // about the up axis puts it at x -1.
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  const Vector3 forward = worldPosition - position();
  if (forward == Vector3::zero) return;  // already there: no direction to look in
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Handle<Transform> Transform::parent() const { return Handle<Transform>::From(ParentTransform()); }

void Transform::SetParent(const Handle<Transform>& parent, bool worldPositionStays) {
  const Transform* p = parent.Get();
  object_->SetParent(p != nullptr ? p->object_->handle() : ObjectHandle(), worldPositionStays);
}

Handle<Transform> Transform::root() const {
  const SceneObject* o = object_;
  while (o->parent_ != nullptr) o = o->parent_;
  return Handle<Transform>::From(o->transform_.get());
}

int Transform::childCount() const { return object_->childCount(); }

Handle<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("GetChild: index " + std::to_string(index) + " is out of bounds for " + object_->name() +
                            " with " + std::to_string(childCount()) + " children");
  }
  return Handle<Transform>::From(object_->children_[static_cast<std::size_t>(index)]->transform_.get());
}

// For "a/b" the first pass looks up "a" and the second "b". A leading, doubled or trailing slash
// makes an empty step and gives null. There is no backtracking: if two children are named "a" and
// only the second has a "b", the result is null.
Handle<Transform> Transform::Find(std::string_view path) const {
  if (path.empty()) return {};
  const SceneObject* at = object_;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty()) return {};
    const SceneObject* next = nullptr;
    for (const SceneObject* c : at->children_) {
      if (!c->pendingDestroy() && c->name_ == step) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return {};
    at = next;
    if (slash == std::string_view::npos) return Handle<Transform>::From(at->transform_.get());
    start = slash + 1;
  }
}

bool Transform::IsChildOf(const Transform& parent) const {
  for (const SceneObject* o = object_; o != nullptr; o = o->parent_) {
    if (o == parent.object_) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  // Works on a separate list of handles because each SetParent takes an entry out of the live
  // child list; a handle whose object has gone is skipped.
  const std::vector<ObjectHandle> kids = object_->children();
  for (const ObjectHandle& k : kids) {
    if (SceneObject* o = k.Get()) o->SetParent(ObjectHandle(), true);
  }
}

int Transform::GetSiblingIndex() const {
  if (const SceneObject* p = object_->parent_) {
    const auto& kids = p->children_;
    return static_cast<int>(std::find(kids.begin(), kids.end(), object_) - kids.begin());
  }
  // Counts the roots that come before this object: with objects A, a child of A, then B, the index
  // of B is 1.
  int index = 0;
  for (const auto& o : GetEngineState().objects) {
    if (o.get() == object_) return index;
    if (o->parent_ == nullptr) ++index;
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  RequireMainThread("SetSiblingIndex");
  SceneObject* p = object_->parent_;
  if (p == nullptr) return;
  auto& kids = p->children_;
  const int last = static_cast<int>(kids.size()) - 1;
  // The list holds at least this object, so `last` is 0 or more and the clamp range is valid.
  const int to = std::clamp(index, 0, last);
  const auto from = std::find(kids.begin(), kids.end(), object_);
  const auto target = kids.begin() + to;
  // Rotating only the span between the two places keeps the other siblings in order. In a, b, c,
  // d, moving a to 2 gives b, c, a, d; moving d to 1 gives a, d, b, c.
  if (from < target) {
    std::rotate(from, from + 1, target + 1);
  } else if (target < from) {
    std::rotate(target, from, from + 1);
  }
  // The iterators still mark the old and new places after the rotation, so setting the index it
  // already has notifies nobody.
  if (from != target) p->transform().OnChildrenChanged();
}

// The clamp in SetSiblingIndex brings this down to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

}  // namespace qz::engine
