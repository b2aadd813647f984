/*
 * Moves a value of a transform or graphic from where it is to a given end. Startup reads the
 * current value and settles the end; from then on Apply turns the eased progress into up to four
 * floats, and Write stores them on the target. The kind chosen at construction decides which
 * property Read and Write touch and how many floats count. Both dereference the target without a
 * check, so TargetAlive has to hold before Startup or Apply runs.
 */
#include "engine/tween/tweener.h"

#include <cmath>

#include "engine/transform.h"
#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"

namespace DG::Tweening {

namespace {

using qz::engine::Color;
using qz::engine::Graphic;
using qz::engine::Transform;
using qz::engine::Vector3;

// Into (-180, 180].
float ShortWay(float degrees) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 350
  // becomes -10, -270 becomes 90, and -180 becomes 180.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

// The default ease is read once, here; changing it later does not affect tweens already made.
Tweener::Tweener(Kind kind, qz::engine::Handle<qz::engine::Component> target, Values end, float duration)
    : Tween(duration, DOTween::defaultEaseType()), target_(std::move(target)), kind_(kind), end_setting_(end) {}

int Tweener::Width() const {
  switch (kind_) {
    case Kind::LocalMoveX: case Kind::LocalMoveY: case Kind::LocalMoveZ: case Kind::Fade: return 1;
    case Kind::Color: return 4;
    default: return 3;
  }
}

// Startup reads this flag and the rotate mode once to compute the end, so changes after that are
// ignored.
void Tweener::SetRelative(bool relative) { if (IsActive() && !started_) relative_ = relative; }
void Tweener::SetRotateMode(RotateMode mode) { if (IsActive() && !started_) rotate_mode_ = mode; }

// A target marked for destruction counts as gone even while its handle still resolves.
bool Tweener::TargetAlive() const { return target_ && !target_->pendingDestroy(); }

Tweener::Values Tweener::Read() const {
  Values v{};
  if (kind_ == Kind::Fade || kind_ == Kind::Color) {
    const Color c = static_cast<const Graphic&>(*target_).color();
    if (kind_ == Kind::Fade) return {c.a, 0, 0, 0};
    return {c.r, c.g, c.b, c.a};
  }
  const auto& t = static_cast<const Transform&>(*target_);
  Vector3 p;
  switch (kind_) {
    case Kind::LocalRotate: p = t.localEulerAngles(); break;
    case Kind::Scale: p = t.localScale(); break;
    default: p = t.localPosition(); break;
  }
  switch (kind_) {
    case Kind::LocalMoveX: v[0] = p.x; break;
    case Kind::LocalMoveY: v[0] = p.y; break;
    case Kind::LocalMoveZ: v[0] = p.z; break;
    // Kinds with three values leave the fourth at 0, and Width keeps it out of the arithmetic.
    default: v = {p.x, p.y, p.z, 0}; break;
  }
  return v;
}

void Tweener::Write(const Values& v) {
  if (kind_ == Kind::Fade || kind_ == Kind::Color) {
    auto& g = static_cast<Graphic&>(*target_);
    // Starts from the present colour so that a fade replaces alpha alone and keeps changes others
    // made to the rest.
    Color c = g.color();
    if (kind_ == Kind::Fade) c.a = v[0];
    else c = Color{v[0], v[1], v[2], v[3]};
    g.SetColor(c);
    return;
  }
  auto& t = static_cast<Transform&>(*target_);
  switch (kind_) {
    case Kind::LocalMoveX: case Kind::LocalMoveY: case Kind::LocalMoveZ: {
      // Reads the position afresh and replaces one axis, which lets separate x, y and z tweens run
      // on one transform.
      Vector3 p = t.localPosition();
      (kind_ == Kind::LocalMoveX ? p.x : kind_ == Kind::LocalMoveY ? p.y : p.z) = v[0];
      t.SetLocalPosition(p);
      break;
    }
    case Kind::LocalRotate: t.SetLocalEulerAngles({v[0], v[1], v[2]}); break;
    case Kind::Scale: t.SetLocalScale({v[0], v[1], v[2]}); break;
    default: t.SetLocalPosition({v[0], v[1], v[2]}); break;
  }
}

void Tweener::Startup() {
  start_ = Read();
  end_ = end_setting_;
  const int w = Width();
  // A relative end comes first, so a relative rotation turns by the whole offset and is not
  // shortened even in Fast mode.
  if (relative_) {
    for (int i = 0; i < w; ++i) end_[i] = start_[i] + end_setting_[i];
  } else if (kind_ == Kind::LocalRotate && rotate_mode_ == RotateMode::Fast) {
    // From 350 to an end of 710 the difference is 360, which shortens to 0, so nothing turns.
    for (int i = 0; i < w; ++i) end_[i] = start_[i] + ShortWay(end_setting_[i] - start_[i]);
  }
}

void Tweener::Apply(bool) {
  // Incremental: whole loops already added.
  const float shift = loop_type_ == LoopType::Incremental ? static_cast<float>(loop_) : 0.0f;
  const float e = EasedProgress();
  Values v{};
  for (int i = 0; i < Width(); ++i) {
    const float span = end_[i] - start_[i];
    // From 1 to 3 the span is 2. Halfway through the second incremental loop this gives 1 + 2 * 1
    // + 2 * 0.5 = 4.
    v[i] = start_[i] + span * shift + span * e;
  }
  Write(v);
}

}  // namespace DG::Tweening
