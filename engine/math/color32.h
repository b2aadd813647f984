// Color32: an RGBA colour of bytes (vertex colours, pixels).
//
// From a Color: each component clamped to [0, 1], times 255, rounded to the nearest integer
// (halves to even). To a Color: each byte / 255. `==` is exact.
#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/math_util.h"

namespace qz::engine {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(Color c)  // NOLINT: implicit like the engine's
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  constexpr operator Color() const {  // NOLINT
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }

  // 0..3 are r, g, b, a; anything else throws std::out_of_range.
  uint8_t operator[](int i) const;
  uint8_t& operator[](int i);

  friend constexpr bool operator==(Color32 x, Color32 y) = default;

  // Component-wise, t clamped to [0, 1]; each result truncated towards zero like the engine's.
  static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, math::Clamp01(t)); }
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

  static uint8_t ToByte(float v) { return static_cast<uint8_t>(math::RoundHalfEven(math::Clamp01(v) * 255.0f)); }
};

}  // namespace qz::engine
