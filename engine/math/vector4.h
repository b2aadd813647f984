// Vector4: four floats (homogeneous points, shader parameters, tangents).
//
// `==` is approximate: true when the length of the difference is below 1e-5. Converts implicitly
// from Vector3 (w = 0) and Vector2 (z = w = 0), and to them (extra components dropped).
#pragma once

#include <cmath>

#include "engine/math/math_util.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: implicit like the engine's
  constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT
  constexpr operator Vector3() const { return {x, y, z}; }  // NOLINT
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT

  static const Vector4 zero;
  static const Vector4 one;

  constexpr void Set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }
  // 0..3 are x, y, z, w; anything else throws std::out_of_range.
  float operator[](int i) const;
  float& operator[](int i);

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit length, or zero when the length is 1e-5 or less.
  Vector4 normalized() const;
  void Normalize() { *this = normalized(); }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
  friend constexpr bool operator==(Vector4 a, Vector4 b) {
    return (a - b).sqrMagnitude() < math::kVectorEpsilon * math::kVectorEpsilon;
  }

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
  static Vector4 Normalize(Vector4 v) { return v.normalized(); }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
  }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
  }
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace qz::engine
