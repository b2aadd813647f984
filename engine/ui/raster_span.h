// RasterSpan: one row's run of pixels of a single-colour triangle, the rasterizer's inner loop.
//
// Pixel i of the run (0 <= i < count) gets its source colour from
//   - no texture: the colour itself;
//   - a texture: the texel at column clamp((u + i * du) >> 16, 0, width - 1) and row
//     clamp((v + i * dv) >> 16, 0, height - 1) (u, v in 1/65536 texel, rows bottom first), times
//     the colour, channel by channel as bytes: t x c / 255 rounded to nearest;
// and is blended source-over in 8 bits onto `out[i]`: each colour channel
// (src x a + dst x (255 - a)) / 255 rounded, alpha a + dst.a x (255 - a) / 255 rounded, where a is
// the source's alpha (so an opaque source replaces, a clear one leaves the pixel).
//
// DrawSpan runs the widest loop this processor has (eight pixels at a time where it has AVX2);
// DrawSpanPortable is the plain loop every build has. Both give the same bytes for every input:
// the wide loop does the same integer steps, lane by lane.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/math/color32.h"

namespace qz::engine {

struct RasterSpan {
  Color32* out = nullptr;  // the first pixel of the run
  int count = 0;
  Color32 color{255, 255, 255, 255};
  const Color32* texels = nullptr;  // null: no texture
  int texWidth = 0;
  int texHeight = 0;
  std::int64_t u = 0, v = 0;    // texel position of pixel 0, in 1/65536 texel
  std::int64_t du = 0, dv = 0;  // the step from one pixel to the next
};

void DrawSpan(const RasterSpan& span);
void DrawSpanPortable(const RasterSpan& span);

// The byte rules above, one pixel at a time (the rasterizer's per-pixel loop uses them too).

// x / 255 rounded to nearest, exact for 0..255 x 255.
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline Color32 Modulate(Color32 t, Color32 c) {
  return Color32(static_cast<std::uint8_t>(Div255(std::uint32_t(t.r) * c.r)), static_cast<std::uint8_t>(Div255(std::uint32_t(t.g) * c.g)),
                 static_cast<std::uint8_t>(Div255(std::uint32_t(t.b) * c.b)), static_cast<std::uint8_t>(Div255(std::uint32_t(t.a) * c.a)));
}

// Source over, two channels at a time in 16-bit lanes (each lane's sum stays below 65536, and the
// lane-wise rounding is Div255's).
inline Color32 Blend(Color32 src, Color32 dst) {
  const std::uint32_t a = src.a;
  if (a == 255) return src;
  if (a == 0) return dst;
  const std::uint32_t ia = 255 - a;
  const auto s = std::bit_cast<std::uint32_t>(src);
  const auto d = std::bit_cast<std::uint32_t>(dst);
  // Lanes: bytes 0 and 2 (r, b), then bytes 1 and 3 (g, alpha).
  std::uint32_t lo = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
  lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t hi = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
  hi = ((hi + ((hi >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  auto o = std::bit_cast<Color32>(lo | (hi << 8));
  // Alpha: a + dst.a * (255 - a) / 255.
  o.a = static_cast<std::uint8_t>(a + Div255(std::uint32_t(dst.a) * ia));
  return o;
}

// True when DrawSpan has a loop of its own on this processor (else it is DrawSpanPortable).
bool HasWideSpans();

}  // namespace qz::engine
