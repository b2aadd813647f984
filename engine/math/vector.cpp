// The out-of-line parts of Vector2, Vector3 and Vector4.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace qz::engine {

namespace {
// Implements component access, normalizing, angles, length clamping and stepping for the vector
// types. Each shared operation is written once as a template, and the members forward to it, so a
// change there affects each type that uses it. Indexing switches on the component number and
// throws std::out_of_range for others.
[[noreturn]] void BadIndex(const char* type, int i) {
  throw std::out_of_range(std::string("Invalid ") + type + " index " + std::to_string(i));
}

template <class V>
V NormalizedOf(V v) {
  const float m = v.magnitude();
  // A NaN magnitude also fails this comparison and yields V{}.
  return m > math::kVectorEpsilon ? v / m : V{};
}

template <class V>
V MoveTowardsOf(V current, V target, float maxDistanceDelta) {
  const V d = target - current;
  const float sq = d.sqrMagnitude();
  // Returning the target itself makes repeated steps end exactly on it, and the zero test keeps
  // the division below defined. A negative delta skips the reach test and moves away from the
  // target.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

template <class V>
V ClampMagnitudeOf(V v, float maxLength) {
  const float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

template <class V>
float AngleOf(V from, V to) {
  // Double keeps the product in range: two lengths of 1e10 give 1e40, more than a float can hold.
  const double denominator = std::sqrt(static_cast<double>(from.sqrMagnitude()) * to.sqrMagnitude());
  if (denominator < 1e-15) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos returns NaN.
  const double c = std::clamp(static_cast<double>(V::Dot(from, to)) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(c) * (180.0 / 3.14159265358979323846));
}
}  // namespace

// Casting const away is sound here because the other overload only selects a component, which is
// then returned by value.
float Vector2::operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }
float& Vector2::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    // BadIndex is [[noreturn]], so this path needs no return value.
    default: BadIndex("Vector2", i);
  }
}
Vector2 Vector2::normalized() const { return NormalizedOf(*this); }
float Vector2::Angle(Vector2 from, Vector2 to) { return AngleOf(from, to); }
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }
float& Vector3::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: BadIndex("Vector3", i);
  }
}
Vector3 Vector3::normalized() const { return NormalizedOf(*this); }
float Vector3::Angle(Vector3 from, Vector3 to) { return AngleOf(from, to); }
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

float Vector4::operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }
float& Vector4::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: BadIndex("Vector4", i);
  }
}
Vector4 Vector4::normalized() const { return NormalizedOf(*this); }
Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}

}  // namespace qz::engine
