// Bezier: a cubic Bezier curve for scripts. The control points are p0, p0 + p1, p3 + p2 and p3:
// p1 and p2 are handles relative to the two end points. ti is kept for scripts and not used.
//
// GetPointAtTime(t) recomputes the coefficients when any of p0..p3 differs (by the engine's
// approximate vector inequality) from the copy b0..b3 taken at the last recomputation (zero at
// construction), then gives A t^3 + B t^2 + C t + p0 per axis. t is not clamped.
#pragma once

#include "engine/math/vector3.h"

class Bezier {
 public:
  Bezier(qz::engine::Vector3 v0, qz::engine::Vector3 v1, qz::engine::Vector3 v2, qz::engine::Vector3 v3)
      : p0(v0), p1(v1), p2(v2), p3(v3) {}

  qz::engine::Vector3 GetPointAtTime(float t);

  qz::engine::Vector3 p0, p1, p2, p3;
  float ti = 0.0f;

  // The points the coefficients were computed from, and the coefficients.
  qz::engine::Vector3 b0, b1, b2, b3;
  float Ax = 0, Ay = 0, Az = 0, Bx = 0, By = 0, Bz = 0, Cx = 0, Cy = 0, Cz = 0;

 private:
  void SetConstant();
};
