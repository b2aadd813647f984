// Color: an RGBA colour of floats, normally in [0, 1] (not clamped: HDR values pass through).
//
// `==` is approximate like the vectors: true when the length of the difference of the four
// components is below 1e-5. Converts implicitly to and from Vector4 (r, g, b, a = x, y, z, w).
#pragma once

#include "engine/math/math_util.h"
#include "engine/math/vector4.h"

namespace qz::engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}  // NOLINT: implicit like the engine's
  constexpr operator Vector4() const { return {r, g, b, a}; }  // NOLINT

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  // 0..3 are r, g, b, a; anything else throws std::out_of_range.
  float operator[](int i) const;
  float& operator[](int i);

  // The luminance-weighted grey of the colour.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // The largest of r, g and b.
  constexpr float maxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  // Component-wise (tinting).
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
  friend constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }

  // t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, math::Clamp01(t)); }
  static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The engine's own yellow is not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace qz::engine
