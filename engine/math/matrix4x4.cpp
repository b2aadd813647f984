/*
 * Implements 4x4 matrices that act on column vectors: the vector stands on the right, translation
 * lies in column 3, and in a * b the matrix b acts first. Row and column accessors check their
 * index before touching an element. The determinant and the inverse share one cofactor routine
 * that works in double and narrows to float at the end. The builders for rotation, translation,
 * scale and projection fill in elements directly rather than multiplying simpler matrices.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace qz::engine {

namespace {
// `what` names the offending index in the message: row 4 gives "Invalid matrix row 4".
void CheckIndex(int i, const char* what) {
  if (i < 0 || i > 3) throw std::out_of_range(std::string("Invalid matrix ") + what + " " + std::to_string(i));
}
}  // namespace

float Matrix4x4::Get(int row, int column) const {
  CheckIndex(row, "row");
  CheckIndex(column, "column");
  return m(row, column);
}

void Matrix4x4::Set(int row, int column, float value) {
  // Both indices are checked before the write, so a throw leaves the matrix unchanged.
  CheckIndex(row, "row");
  CheckIndex(column, "column");
  m(row, column) = value;
}

Vector4 Matrix4x4::GetColumn(int i) const {
  CheckIndex(i, "column");
  return {m(0, i), m(1, i), m(2, i), m(3, i)};
}

Vector4 Matrix4x4::GetRow(int i) const {
  CheckIndex(i, "row");
  return {m(i, 0), m(i, 1), m(i, 2), m(i, 3)};
}

void Matrix4x4::SetColumn(int i, Vector4 c) {
  CheckIndex(i, "column");
  for (int r = 0; r < 4; ++r) m(r, i) = c[r];
}

void Matrix4x4::SetRow(int i, Vector4 row) {
  CheckIndex(i, "row");
  for (int c = 0; c < 4; ++c) m(i, c) = row[c];
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The product is built in a separate matrix, so `a` and `b` may be the same object.
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      out.m(r, c) = a.m(r, 0) * b.m(0, c) + a.m(r, 1) * b.m(1, c) + a.m(r, 2) * b.m(2, c) + a.m(r, 3) * b.m(3, c);
    }
  }
  return out;
}

Vector4 operator*(const Matrix4x4& a, Vector4 p) {
  return {a.m(0, 0) * p.x + a.m(0, 1) * p.y + a.m(0, 2) * p.z + a.m(0, 3) * p.w,
          a.m(1, 0) * p.x + a.m(1, 1) * p.y + a.m(1, 2) * p.z + a.m(1, 3) * p.w,
          a.m(2, 0) * p.x + a.m(2, 1) * p.y + a.m(2, 2) * p.z + a.m(2, 3) * p.w,
          a.m(3, 0) * p.x + a.m(3, 1) * p.y + a.m(3, 2) * p.z + a.m(3, 3) * p.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  // w = 1 makes the translation column count in full.
  const Vector4 h = *this * Vector4(p.x, p.y, p.z, 1.0f);
  // Dividing by w gives the perspective effect: with the bottom row (0, 0, -1, 0) a point at z =
  // -2 gets w = 2 and its coordinates are halved. When w is 0 the coordinates are returned
  // undivided, which avoids a division by zero.
  const float w = h.w == 0.0f ? 1.0f : h.w;
  return {h.x / w, h.y / w, h.z / w};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out.m(r, c) = m(c, r);
  }
  return out;
}

namespace {
// Cofactor expansion in double; `inv` gets the adjugate, the result is the determinant.
double Adjugate(const Matrix4x4& a, double inv[16]) {
  // Products of up to four floats cannot overflow a double, and the sums lose less to cancellation
  // than they would in float.
  double s[16];
  for (int i = 0; i < 16; ++i) s[i] = a.v[static_cast<std::size_t>(i)];
  // s is column-major; the formulas below are written for that layout.
  inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
           s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
  // Each entry is a signed 3x3 minor with the transposition already done. inv[4] is row 0, column
  // 1 of the result, so it uses the elements outside row 1 and column 0. The entries depend on `s`
  // alone, not on each other.
  inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
           s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
  inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
           s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
  inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
            s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
  inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
           s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
  inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
           s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
  inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
           s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
  inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
            s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
  inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
           s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
  inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
           s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
  inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
            s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
  inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
            s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
  inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
           s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
  inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
           s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
  inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
            s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
  inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
            s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
  // Expands along column 0 of the input, s[0] to s[3], and reuses the four cofactors already
  // stored in row 0 of the adjugate.
  return s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
}
}  // namespace

float Matrix4x4::determinant() const {
  double inv[16];
  return static_cast<float>(Adjugate(*this, inv));
}

Matrix4x4 Matrix4x4::inverse() const {
  double inv[16];
  const double det = Adjugate(*this, inv);
  // A singular matrix, or one whose determinant is infinite or NaN, yields `zero` instead of an
  // error. The test is for exactly 0, so a nearly singular matrix is still inverted and can give
  // very large elements.
  if (det == 0.0 || !std::isfinite(det)) return zero;
  Matrix4x4 out;
  // For Scale(2, 4, 5) the determinant is 40 and inv[0] is 4 * 5 = 20, so the first element
  // becomes 0.5.
  for (int i = 0; i < 16; ++i) out.v[static_cast<std::size_t>(i)] = static_cast<float>(inv[i] / det);
  return out;
}

// Expects a unit quaternion; another length would mix scaling into the result. For 90 degrees
// about z, z and w are about 0.7071, so zz = wz = 1: column 0 becomes (0, 1, 0) and x turns into
// y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r = identity;
  r.m(0, 0) = 1.0f - (yy + zz);
  r.m(0, 1) = xy - wz;
  r.m(0, 2) = xz + wy;
  r.m(1, 0) = xy + wz;
  r.m(1, 1) = 1.0f - (xx + zz);
  r.m(1, 2) = yz - wx;
  r.m(2, 0) = xz - wy;
  r.m(2, 1) = yz + wx;
  r.m(2, 2) = 1.0f - (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = identity;
  // Being in column 3, the offset is multiplied by the vector's w: points with w = 1 move,
  // directions with w = 0 do not.
  r.m(0, 3) = t.x;
  r.m(1, 3) = t.y;
  r.m(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r = identity;
  r.m(0, 0) = s.x;
  r.m(1, 1) = s.y;
  r.m(2, 2) = s.z;
  return r;
}

// Equals Translate(t) * Rotate(q) * Scale(s) without the two matrix products. Scaling the columns
// of the rotation makes the scale act first, along the object's own axes, and the translation is
// left unscaled.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    r.m(row, 0) *= s.x;
    r.m(row, 1) *= s.y;
    r.m(row, 2) *= s.z;
  }
  r.m(0, 3) = t.x;
  r.m(1, 3) = t.y;
  r.m(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // `fov` is the full vertical angle in degrees; dividing by 360 instead of 180 gives half of it
  // in radians. At 90 degrees f is 1.
  const double f = 1.0 / std::tan(static_cast<double>(fov) * 3.14159265358979323846 / 360.0);
  const double n = zNear, fa = zFar;
  Matrix4x4 r;
  r.m(0, 0) = static_cast<float>(f / aspect);
  r.m(1, 1) = static_cast<float>(f);
  // The view looks along -z, and depth maps to -1 at the near plane and 1 at the far plane. With
  // planes 1 and 3 the two terms are -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3. The
  // planes must differ, or this divides by zero.
  r.m(2, 2) = static_cast<float>((fa + n) / (n - fa));
  r.m(2, 3) = static_cast<float>(2.0 * fa * n / (n - fa));
  // Copies -z into w, which MultiplyPoint then divides by.
  r.m(3, 2) = -1.0f;
  return r;
}

// Maps each range linearly to [-1, 1], so the two limits of a pair must differ. For left 0 and
// right 10 the factor is 0.2 and the offset -1, so x = 10 lands on 1. The bottom row stays that of
// the identity, so w is unchanged and size does not depend on depth.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r = identity;
  r.m(0, 0) = 2.0f / (right - left);
  r.m(1, 1) = 2.0f / (top - bottom);
  // Negative because the view looks along -z: z = -zNear maps to -1 and z = -zFar to 1.
  r.m(2, 2) = -2.0f / (zFar - zNear);
  r.m(0, 3) = -(right + left) / (right - left);
  r.m(1, 3) = -(top + bottom) / (top - bottom);
  r.m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

}  // namespace qz::engine
