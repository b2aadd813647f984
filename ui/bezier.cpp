/*
 * Evaluates a cubic curve as one polynomial per axis, with the coefficients cached until a control
 * point changes.
 */
#include "ui/bezier.h"

using qz::engine::Vector3;

void Bezier::SetConstant() {
  const Vector3 start = p0;
  const Vector3 handle0 = p0 + p1;
  const Vector3 handle1 = p3 + p2;
  const Vector3 end = p3;
  Cx = 3.0f * (handle0.x - start.x);
  Bx = 3.0f * (handle1.x - handle0.x) - Cx;
  // A is the remainder that makes A + B + C + start equal end at t = 1. With x values 0, 0, 1, 1:
  // C = 0, B = 3, A = -2, and t = 0.5 gives 0.5.
  Ax = end.x - start.x - Cx - Bx;
  Cy = 3.0f * (handle0.y - start.y);
  By = 3.0f * (handle1.y - handle0.y) - Cy;
  Ay = end.y - start.y - Cy - By;
  Cz = 3.0f * (handle0.z - start.z);
  Bz = 3.0f * (handle1.z - handle0.z) - Cz;
  Az = end.z - start.z - Cz - Bz;
}

Vector3 Bezier::GetPointAtTime(float t) {
  if (p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) {
    SetConstant();
    b0 = p0;
    b1 = p1;
    b2 = p2;
    b3 = p3;
  }
  const float t2 = t * t;
  const float t3 = t2 * t;
  return {Ax * t3 + Bx * t2 + Cx * t + p0.x, Ay * t3 + By * t2 + Cy * t + p0.y, Az * t3 + Bz * t2 + Cz * t + p0.z};
}
