/*
 * Moves a transform along a polyline or a Catmull-Rom curve at an even speed. Startup reads the
 * target's position, builds the point list and measures it into a table of cumulative lengths.
 * PathPoint searches that table to turn a fraction of the length into a segment and a parameter,
 * and OnSegment turns those into a position. Apply feeds it the eased progress, adds the loop
 * shift and writes the position, with a rotation when look-ahead is set. Startup must therefore
 * run before Apply, which reads both ends of the point list for incremental loops.
 */
#include "engine/tween/path_tweener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/quaternion.h"

namespace DG::Tweening {

namespace {

using qz::engine::Quaternion;
using qz::engine::Transform;
using qz::engine::Vector3;

constexpr int kCurveSamples = 10;
constexpr float kMinLookAhead = 0.0001f;
constexpr float kMaxLookAhead = 0.9999f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PathTweener::PathTweener(Transform& target, std::vector<Vector3> waypoints, float duration, PathType type,
                         PathSpace space)
    : Tweener(Kind::Path, qz::engine::Handle<qz::engine::Component>::From(&target), {}, duration),
      waypoints_(std::move(waypoints)),
      type_(type),
      space_(space) {
  if (waypoints_.empty()) throw std::invalid_argument("a path needs at least one waypoint");
  if (!std::all_of(waypoints_.begin(), waypoints_.end(), Finite))
    throw std::invalid_argument("path waypoints must be finite");
  // A cast integer can hold another value, and OnSegment would treat anything but Linear as a
  // curve.
  if (type_ != PathType::Linear && type_ != PathType::CatmullRom) throw std::invalid_argument("unknown path type");
}

void PathTweener::SetLookAt(float lookAhead) {
  if (!IsActive()) return;
  if (!std::isfinite(lookAhead)) throw std::invalid_argument("look-ahead must be a number");
  // The lower limit also keeps the stored value positive, since a negative one means no
  // look-ahead.
  look_ahead_ = std::clamp(lookAhead, kMinLookAhead, kMaxLookAhead);
}

// The cast holds because the constructor accepts nothing but a Transform as target.
Transform& PathTweener::Target() const { return static_cast<Transform&>(*target_); }

// Needs 0 <= i < points_.size() - 1. With s = 0 the cubic reduces to p1 and with s = 1 to p2, so
// neighbouring segments join at the waypoint.
Vector3 PathTweener::OnSegment(int i, float s) const {
  const int last = static_cast<int>(points_.size()) - 1;
  const Vector3 p1 = points_[i];
  const Vector3 p2 = points_[i + 1];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * s;
  const Vector3 p0 = points_[std::max(i - 1, 0)];
  const Vector3 p3 = points_[std::min(i + 2, last)];
  const float s2 = s * s;
  const float s3 = s2 * s;
  return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

void PathTweener::Startup() {
  const Vector3 start = space_ == PathSpace::Local ? Target().localPosition() : Target().position();
  points_.clear();
  points_.push_back(start);
  for (const Vector3& w : waypoints_) points_.push_back(relative_ ? start + w : w);
  samples_.clear();
  // This entry at length 0 gives the first real sample a predecessor for PathPoint to interpolate
  // from.
  samples_.push_back({0, 0.0f, 0.0f});
  const int per = type_ == PathType::Linear ? 1 : kCurveSamples;
  float length = 0.0f;
  Vector3 prev = start;
  for (int i = 0; i + 1 < static_cast<int>(points_.size()); ++i) {
    for (int k = 1; k <= per; ++k) {
      const float s = static_cast<float>(k) / static_cast<float>(per);
      const Vector3 p = OnSegment(i, s);
      length += Vector3::Distance(prev, p);
      samples_.push_back({i, s, length});
      prev = p;
    }
  }
  length_ = length;
}

Vector3 PathTweener::PathPoint(float fraction) const {
  if (points_.empty()) return space_ == PathSpace::Local ? Target().localPosition() : Target().position();
  // All points coincide, so there is no length to divide up.
  if (length_ <= 0.0f) return points_.back();
  const float d = std::clamp(fraction, 0.0f, 1.0f) * length_;
  // Finds the first sample at or beyond d, starting from the second so that it - 1 is valid. With
  // points (0,0,0), (3,0,0), (3,4,0) the lengths are 0, 3, 7; for d = 4 it finds 7, f = (4 - 3) /
  // 4 = 0.25, and the result is (3,1,0).
  auto it = std::lower_bound(samples_.begin() + 1, samples_.end(), d,
                             [](const Sample& s, float v) { return s.length < v; });
  if (it == samples_.end()) return points_.back();
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  // A predecessor from the previous segment has s = 1 there, which is the same point as s = 0 in
  // b's segment.
  const float from = a.segment == b.segment ? a.s : 0.0f;
  const float span = b.length - a.length;
  const float f = span > 0.0f ? (d - a.length) / span : 1.0f;
  return OnSegment(b.segment, from + (b.s - from) * f);
}

void PathTweener::Apply(bool) {
  const float e = EasedProgress();
  // For a path from (0,0,0) to (4,0,0), loop 1 is shifted by (4,0,0) and so begins where loop 0
  // ended.
  const Vector3 shift = loop_type_ == LoopType::Incremental
                            ? (points_.back() - points_.front()) * static_cast<float>(loop_)
                            : Vector3{};
  const Vector3 pos = PathPoint(e) + shift;
  Transform& t = Target();
  if (look_ahead_ < 0.0f) {
    if (space_ == PathSpace::Local) t.SetLocalPosition(pos);
    else t.SetPosition(pos);
    return;
  }
  Vector3 dir = PathPoint(std::min(e + look_ahead_, 1.0f)) + shift - pos;
  // At the path's end the point ahead coincides with the position and gives no direction, so the
  // last look-ahead stretch supplies one. If that is empty too, the current rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) dir = PathPoint(1.0f) - PathPoint(1.0f - look_ahead_);
  const Quaternion rot = dir.sqrMagnitude() < 1e-12f
                             ? (space_ == PathSpace::Local ? t.localRotation() : t.rotation())
                             : Quaternion::LookRotation(dir);
  if (space_ == PathSpace::Local) t.SetLocalPositionAndRotation(pos, rot);
  else t.SetPositionAndRotation(pos, rot);
}

}  // namespace DG::Tweening
