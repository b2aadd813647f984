// Matrix4x4: a 4x4 float matrix acting on column vectors (M * v), stored column by column.
//
// m(row, column) reads an element. TRS(t, r, s) is translation * rotation * scale: a point is
// scaled first, then rotated, then moved. MultiplyPoint divides by w, MultiplyPoint3x4 assumes an
// affine matrix, MultiplyVector ignores the translation. `==` is exact.
#pragma once

#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace qz::engine {

struct Matrix4x4 {
  // Column-major: element (row r, column c) at [c * 4 + r].
  std::array<float, 16> v{};

  constexpr Matrix4x4() = default;
  // Four columns.
  constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
      : v{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  constexpr float m(int row, int column) const { return v[static_cast<std::size_t>(column * 4 + row)]; }
  constexpr float& m(int row, int column) { return v[static_cast<std::size_t>(column * 4 + row)]; }
  // Bounds-checked element access; std::out_of_range outside 0..3.
  float Get(int row, int column) const;
  void Set(int row, int column, float value);

  Vector4 GetColumn(int i) const;
  Vector4 GetRow(int i) const;
  void SetColumn(int i, Vector4 c);
  void SetRow(int i, Vector4 r);
  // The translation column.
  constexpr Vector3 GetPosition() const { return {m(0, 3), m(1, 3), m(2, 3)}; }

  Matrix4x4 inverse() const;  // zero for a singular matrix
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const { return *this == identity; }

  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
  }
  Vector3 MultiplyVector(Vector3 d) const {
    return {m(0, 0) * d.x + m(0, 1) * d.y + m(0, 2) * d.z, m(1, 0) * d.x + m(1, 1) * d.y + m(1, 2) * d.z,
            m(2, 0) * d.x + m(2, 1) * d.y + m(2, 2) * d.z};
  }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, Vector4 p);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;

  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion r);
  static Matrix4x4 Scale(Vector3 s);
  // Projection matrices in the engine's camera convention (view space looks down -z, clip z in
  // [-1, 1]). fov: vertical field of view in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace qz::engine
