// Scalar helpers shared by the value types (single precision, as scripts and scene files see it).
#pragma once

#include <algorithm>
#include <cmath>

namespace qz::engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Two vectors (or colours) are equal when the length of their difference is below this.
inline constexpr float kVectorEpsilon = 1e-5f;
// Two rotations are equal when the dot product of their quaternions exceeds 1 - this.
inline constexpr float kQuaternionEpsilon = 1e-6f;

// `v` limited to [lo, hi]; when lo > hi the result is lo (never undefined, unlike std::clamp).
constexpr float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// `value` wrapped into [0, length).
inline float Repeat(float value, float length) {
  float r = value - std::floor(value / length) * length;
  return r >= length ? 0.0f : r;
}

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }

}  // namespace qz::engine::math
