/*
 * Converts rotations between quaternions, Euler angles, angle and axis, and direction vectors, and
 * interpolates between them. LookRotation builds three perpendicular axes and hands them to
 * FromRotationMatrix; when it has no usable up direction it goes through FromToRotation, which in
 * turn uses AngleAxis for opposite directions. RotateTowards converts the result of Angle into a
 * fraction for SlerpUnclamped. Much of the trigonometry runs in double and is narrowed to float at
 * the end.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qz::engine {

namespace {
constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Degrees into [0, 360).
float WrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  // fmod keeps the sign of its input, so -10 stays -10 here and becomes 350.
  if (d < 0.0) d += 360.0;
  const auto f = static_cast<float>(d);
  // A tiny negative such as -1e-9 becomes just under 360 in double but rounds to 360.0f, so the
  // upper bound is checked again after narrowing.
  return f >= 360.0f || f == 0.0f ? 0.0f : f;  // also turns -0 into 0
}

// The rotation of an orthonormal basis given as matrix elements (row, column).
Quaternion FromRotationMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                              double m21, double m22) {
  double x = 0, y = 0, z = 0, w = 1;
  const double trace = m00 + m11 + m22;
  // Each branch takes a square root for one component that is well away from zero and divides by
  // s, four times that component. A half turn about y has trace -1 and w = 0, so it goes to the
  // m11 branch: s = 4, y = 1.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    w = s / 4.0;
    x = (m21 - m12) / s;
    y = (m02 - m20) / s;
    z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    w = (m21 - m12) / s;
    x = s / 4.0;
    y = (m01 + m10) / s;
    z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    w = (m02 - m20) / s;
    x = (m01 + m10) / s;
    y = s / 4.0;
    z = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    w = (m10 - m01) / s;
    x = (m02 + m20) / s;
    y = (m12 + m21) / s;
    z = s / 4.0;
  }
  return Quaternion::Normalize(
      {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)});
}
}  // namespace

// The cast selects the non-const overload, so both share one switch; the element is only read
// through it.
float Quaternion::operator[](int i) const { return const_cast<Quaternion&>(*this)[i]; }
float& Quaternion::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Quaternion index " + std::to_string(i));
  }
}

Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  // Gives q * v * Inverse(q) with two cross products, for unit q only. For y 90 and v = (0, 0, 1),
  // t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last term adds (0, 0, -1), leaving (1, 0, 0).
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  auto half = [](float deg, double& c, double& s) {
    const double a = static_cast<double>(deg) * kDegToRadD * 0.5;
    c = std::cos(a);
    s = std::sin(a);
  };
  double cx, sx, cy, sy, cz, sz;
  half(x, cx, sx);
  half(y, cy, sy);
  half(z, cz, sz);
  // qY * qX * qZ, expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  // The matrix formulas below hold only for unit length; a zero quaternion reads as identity.
  const Quaternion q = Normalize(*this);
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // The matrix of Ry(b) * Rx(a) * Rz(c) has m12 = -sin(a), m02 / m22 = tan(b), m10 / m11 = tan(c).
  const double sinX = std::clamp(-m12, -1.0, 1.0);
  double ax, ay, az;
  // Within about 0.06 degrees of a pole, m02, m22, m10 and m11 all shrink towards zero, and the
  // two atan2 calls would return mostly rounding noise.
  if (std::fabs(sinX) < 0.9999995) {
    ax = std::asin(sinX);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: only y - z (or y + z) is defined; z takes 0.
    ax = sinX > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
    // At x = 90, m01 and m00 are the sine and cosine of y - z, so (90, 30, 20) reads back as (90,
    // 10, 0).
    ay = sinX > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    az = 0.0;
  }
  return {WrapDegrees(ax * kRadToDegD), WrapDegrees(ay * kRadToDegD), WrapDegrees(az * kRadToDegD)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  // Flipping to w >= 0 keeps the angle within 0..180: 270 about y comes out as 90 about -y.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  angle = static_cast<float>(2.0 * std::acos(std::clamp(static_cast<double>(q.w), -1.0, 1.0)) * kRadToDegD);
  const double s = std::sqrt(std::max(0.0, 1.0 - static_cast<double>(q.w) * q.w));
  if (s < 1e-6) {
    axis = Vector3::right;
  } else {
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
  }
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const double len = std::sqrt(static_cast<double>(axis.sqrMagnitude()));
  if (len < 1e-12) return identity;
  const double a = static_cast<double>(angle) * kDegToRadD * 0.5;
  // Dividing by `len` here normalises the axis: 90 degrees about (0, 0, 2) gives z = 0.3536 * 2 =
  // 0.7071.
  const double s = std::sin(a) / len;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(a))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  Vector3 r = Vector3::Cross(upwards, f);
  // No right axis can be derived when `upwards` is zero or parallel to f.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  r.Normalize();
  const Vector3 u = Vector3::Cross(f, r);
  // Arguments go row by row, so r, u and f form the columns, the images of the x, y and z axes.
  return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about any axis at right angles to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    // The first cross product vanishes when `a` lies along x, where up is certain to be
    // perpendicular.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // This is the wanted quaternion scaled by 2 * cos(half angle), which Normalize removes. Up to
  // right gives (0, 0, -1, 1), a turn of -90 about z. The scale nears zero for opposite
  // directions, hence the branch above.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float m = std::sqrt(Dot(q, q));
  if (m < 1e-12f) return identity;
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q zero degrees apart; the cap keeps rounding from pushing acos
  // outside its domain.
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - math::kQuaternionEpsilon ? 0.0f : static_cast<float>(std::acos(d) * 2.0 * kRadToDegD);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double d = Dot(a, b);
  double sign = 1.0;
  // q and -q are the same rotation, so negating b's weight selects the shorter arc.
  if (d < 0.0) {
    d = -d;
    sign = -1.0;
  }
  double wa, wb;
  // sin(theta) is close to zero here, so linear weights replace the division and Normalize
  // restores the length.
  if (d > 0.9995) {
    wa = 1.0 - t;
    wb = t * sign;
  } else {
    const double theta = std::acos(d);
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s * sign;
  }
  return Normalize({static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
                    static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float u = 1.0f - t;
  const float v = t * sign;
  return Normalize({a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Also avoids dividing by zero below.
  if (angle == 0.0f) return to;
  // Only the upper end is capped: 30 of 90 degrees gives t = 1/3 and 300 stops at `to`, while a
  // negative delta turns away from it.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace qz::engine
