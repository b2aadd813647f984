// gtest helpers for the value types: element-wise comparisons with a tolerance and readable output.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace qz::engine {

// These operators sit in the namespace of the value types so that gtest finds them by
// argument-dependent lookup when it prints a failed comparison.
inline std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector4 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
// Color converts implicitly to Vector4; this exact match is preferred, so a colour prints with its
// own label.
inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The tolerance holds for each component separately and includes the limit itself. A NaN component
// fails, as its comparison is false.
inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " is not near " << b;
}

// Same rotation (q and -q count as the same).
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // and -1 for q against -q, hence the absolute value. Both inputs must have unit length. The
  // default tolerance accepts about 1.6 degrees.
  if (std::fabs(std::fabs(Quaternion::Dot(a, b)) - 1.0f) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is not the rotation " << b;
}

inline ::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Stops at the first element that differs and names its row and column.
      if (std::fabs(a.m(r, c) - b.m(r, c)) > tol) {
        return ::testing::AssertionFailure() << "element (" << r << ", " << c << "): " << a.m(r, c) << " vs "
                                             << b.m(r, c);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qz::engine
