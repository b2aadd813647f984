// Quaternion: a rotation (x, y, z imaginary, w real), as the engine stores rotations.
//
// Euler angles in degrees are applied about z first, then x, then y, each about the fixed axes:
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward). eulerAngles()
// reads them back with every angle in [0, 360); at the poles (x = 90 or 270) the whole turn
// about the vertical is put into y and z is 0.
// q * v rotates v; (a * b) * v == a * (b * v) (b applies first).
// `==` compares rotations: true when the dot product of the two exceeds 1 - 1e-6 (q and -q are
// the same rotation but compare unequal, as in the engine).
#pragma once

#include "engine/math/math_util.h"
#include "engine/math/vector3.h"

namespace qz::engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  constexpr void Set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }
  // 0..3 are x, y, z, w; anything else throws std::out_of_range.
  float operator[](int i) const;
  float& operator[](int i);

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  // The rotation as an angle in degrees and a unit axis ((1, 0, 0) for no rotation).
  void ToAngleAxis(float& angle, Vector3& axis) const;

  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vector3 operator*(Quaternion q, Vector3 v);
  friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - math::kQuaternionEpsilon; }

  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Rotation of `angle` degrees about `axis` (normalised here; a zero axis gives identity).
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // The rotation that turns forward (0, 0, 1) into `forward` and keeps the up axis as close to
  // `upwards` as it can. A zero `forward` gives identity; `forward` parallel to `upwards` turns
  // the shortest way from (0, 0, 1).
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
  // The shortest rotation turning direction `from` into direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // The conjugate over the squared norm: the opposite rotation.
  static constexpr Quaternion Inverse(Quaternion q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return q;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  static Quaternion Normalize(Quaternion q);
  // Angle in degrees between two rotations (0..180).
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // `from` turned towards `to` by at most `maxDegreesDelta`.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace qz::engine
