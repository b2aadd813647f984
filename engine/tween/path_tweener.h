// PathTweener: a move of a transform through waypoints (DOTween::DOPath / DOLocalPath), at an
// even speed along the whole path, with the eases, loops and control of every tween.
//
// The path starts where the target stands when the tween starts (after its delay) and runs
// through the waypoints in order; relative (SetRelative) waypoints are offsets from that start.
// Linear paths are straight segments; CatmullRom paths pass smoothly through every waypoint
// (each end's tangent uses the end point itself as the missing neighbour), measured by 10
// samples a segment. Incremental loops move the whole path by end - start each loop; a yoyo loop
// runs it back.
//
// Look-ahead (SetLookAt): while it moves the target faces the point `lookAhead` (a fraction of
// the path's length, kept within 0.0001..0.9999) further along the path, with world up as its up;
// near the end, where that point runs out, it faces along the path's last stretch. Without it the
// rotation is left alone.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/math/vector3.h"
#include "engine/transform.h"
#include "engine/tween/tweener.h"

namespace DG::Tweening {

enum class PathType { Linear = 0, CatmullRom = 1 };
enum class PathSpace { World, Local };

class PathTweener : public Tweener {
 public:
  // Throws std::invalid_argument for no waypoints or a non-finite one.
  PathTweener(qz::engine::Transform& target, std::vector<qz::engine::Vector3> waypoints, float duration, PathType type,
              PathSpace space);

  // Ignored once killed. Throws std::invalid_argument for a non-finite amount.
  void SetLookAt(float lookAhead);
  // The look-ahead set, or a negative number for none.
  float lookAhead() const { return look_ahead_; }
  PathType pathType() const { return type_; }
  // The point at that fraction (0..1) of the path's length; the start before the tween started.
  qz::engine::Vector3 PathPoint(float fraction) const;
  // The path's length (0 before the tween started).
  float PathLength() const { return length_; }

 protected:
  void Startup() override;
  void Apply(bool silent) override;

 private:
  struct Sample {
    int segment;
    float s;       // parameter within the segment
    float length;  // path length up to here
  };
  qz::engine::Transform& Target() const;
  qz::engine::Vector3 OnSegment(int i, float s) const;

  std::vector<qz::engine::Vector3> waypoints_;
  PathType type_;
  PathSpace space_;
  float look_ahead_ = -1.0f;
  std::vector<qz::engine::Vector3> points_;  // the start, then the waypoints
  std::vector<Sample> samples_;
  float length_ = 0.0f;
};

}  // namespace DG::Tweening
