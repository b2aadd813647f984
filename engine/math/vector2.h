// Vector2: a 2-D vector of floats (positions on the screen, sizes, texture coordinates).
//
// `==` is approximate: true when the length of the difference is below 1e-5. Converts implicitly
// to and from Vector3 (z dropped / z = 0), as scripts of the engine expect.
#pragma once

#include <cmath>

#include "engine/math/math_util.h"

namespace qz::engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  constexpr void Set(float x_, float y_) {
    x = x_;
    y = y_;
  }
  // 0 is x, 1 is y; anything else throws std::out_of_range.
  float operator[](int i) const;
  float& operator[](int i);

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Unit length, or zero when the length is 1e-5 or less.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  // Component-wise.
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  Vector2& operator+=(Vector2 b) { return *this = *this + b; }
  Vector2& operator-=(Vector2 b) { return *this = *this - b; }
  Vector2& operator*=(float d) { return *this = *this * d; }
  Vector2& operator/=(float d) { return *this = *this / d; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < math::kVectorEpsilon * math::kVectorEpsilon;
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Normalize(Vector2 v) { return v.normalized(); }
  // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // `current` moved towards `target` by at most `maxDistanceDelta` (never past it).
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace qz::engine
