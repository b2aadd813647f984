#include "engine/ui/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

namespace qz::engine {

namespace {

constexpr int kSubBits = 8;
constexpr std::int64_t kSub = 1 << kSubBits;
constexpr std::int64_t kHalf = kSub / 2;

std::int64_t Snap(float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * kSub)); }

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// x / 255 rounded to nearest, exact for 0..255 x 255.
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

Color32 Modulate(Color32 t, Color32 c) {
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

struct Edge {
  // E(px, py) = A * px + B * py + C over sub-pixel coordinates; inside where E >= bias.
  std::int64_t A, B, C;
  std::int64_t bias;  // 0 for a top or left edge, 1 otherwise
};

// The edge from p to q of a counter-clockwise triangle (y up): the inside is on its left.
Edge MakeEdge(std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy) {
  Edge e;
  e.A = -(qy - py);
  e.B = qx - px;
  e.C = -(e.A * px + e.B * py);
  // Counter-clockwise with y up: a left edge runs downwards, a top edge runs right to left.
  const bool topLeft = (qy < py) || (qy == py && qx < px);
  e.bias = topLeft ? 0 : 1;
  return e;
}

// A value linear over the screen: value = c + dx * x + dy * y at pixel-centre coordinates.
struct Plane {
  double c = 0, dx = 0, dy = 0;
  double At(double x, double y) const { return c + dx * x + dy * y; }
};

Plane MakePlane(const double (&x)[3], const double (&y)[3], const double (&a)[3]) {
  const double d = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  Plane p;
  p.dx = ((a[1] - a[0]) * (y[2] - y[0]) - (a[2] - a[0]) * (y[1] - y[0])) / d;
  p.dy = ((a[2] - a[0]) * (x[1] - x[0]) - (a[1] - a[0]) * (x[2] - x[0])) / d;
  p.c = a[0] - p.dx * x[0] - p.dy * y[0];
  return p;
}

}  // namespace

Rasterizer::Rasterizer(int width, int height, Color32 clear) : width_(width), height_(height) {
  if (width < 1 || height < 1) throw std::invalid_argument("Rasterizer: the size must be at least 1 x 1");
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), clear);
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const Texture2D* texture) {
  const RasterVertex* v[3] = {&a, &b, &c};
  std::int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y)) return;
    X[i] = Snap(v[i]->x);
    Y[i] = Snap(v[i]->y);
  }
  std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return;  // degenerate: nothing is inside
  if (area < 0) {         // make it counter-clockwise
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }
  const Edge edges[3] = {MakeEdge(X[0], Y[0], X[1], Y[1]), MakeEdge(X[1], Y[1], X[2], Y[2]),
                         MakeEdge(X[2], Y[2], X[0], Y[0])};

  // Rows whose centres can be inside, clipped to the buffer.
  const std::int64_t minY = std::min({Y[0], Y[1], Y[2]});
  const std::int64_t maxY = std::max({Y[0], Y[1], Y[2]});
  const int y0 = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(minY - kHalf, kSub)));
  const int y1 = static_cast<int>(std::min<std::int64_t>(height_ - 1, FloorDiv(maxY - kHalf, kSub)));
  if (y0 > y1) return;

  // Interpolation planes over pixel coordinates (the snapped positions).
  double fx[3], fy[3];
  for (int i = 0; i < 3; ++i) {
    fx[i] = static_cast<double>(X[i]) / kSub;
    fy[i] = static_cast<double>(Y[i]) / kSub;
  }
  const bool flat = v[0]->color == v[1]->color && v[1]->color == v[2]->color;
  Plane col[4];
  if (!flat) {
    for (int ch = 0; ch < 4; ++ch) {
      const double vals[3] = {double(v[0]->color[ch]), double(v[1]->color[ch]), double(v[2]->color[ch])};
      col[ch] = MakePlane(fx, fy, vals);
    }
  }
  const bool textured = texture != nullptr && texture->isReadable() &&
                        !(texture->width() == 1 && texture->height() == 1 && texture->GetPixel(0, 0) == Color32{255, 255, 255, 255});
  Plane pu, pv;
  const Color32* texels = nullptr;
  int tw = 0, th = 0;
  if (textured) {
    const double us[3] = {v[0]->u, v[1]->u, v[2]->u};
    const double vs[3] = {v[0]->v, v[1]->v, v[2]->v};
    pu = MakePlane(fx, fy, us);
    pv = MakePlane(fx, fy, vs);
    texels = texture->GetPixels32().data();
    tw = texture->width();
    th = texture->height();
  }
  const Color32 flatColor = v[0]->color;

  // Texture coordinates step in 1/65536 texel along a row.
  const bool modulateRgb = !(flatColor.r == 255 && flatColor.g == 255 && flatColor.b == 255);
  for (int y = y0; y <= y1; ++y) {
    const std::int64_t py = static_cast<std::int64_t>(y) * kSub + kHalf;
    // The span of pixel columns whose centres pass all three edges.
    std::int64_t lo = 0, hi = width_ - 1;
    for (const Edge& e : edges) {
      // E(x) = A * (x * kSub + kHalf) + B * py + C >= bias.
      const std::int64_t e0 = e.A * kHalf + e.B * py + e.C;
      const std::int64_t step = e.A * kSub;
      if (step > 0) {
        lo = std::max(lo, CeilDiv(e.bias - e0, step));
      } else if (step < 0) {
        hi = std::min(hi, FloorDiv(e0 - e.bias, -step));
      } else if (e0 < e.bias) {
        hi = -1;
      }
    }
    if (lo > hi) continue;
    Color32* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    const double cy = y + 0.5;
    if (!flat || !textured) {
      for (std::int64_t x = lo; x <= hi; ++x) {
        Color32 src = flatColor;
        if (!flat) {
          const double cx = static_cast<double>(x) + 0.5;
          for (int ch = 0; ch < 4; ++ch) {
            const double val = std::clamp(col[ch].At(cx, cy), 0.0, 255.0);
            src[ch] = static_cast<std::uint8_t>(std::lround(val));
          }
        }
        if (textured) {
          const double cx = static_cast<double>(x) + 0.5;
          const int tx = std::clamp(static_cast<int>(std::floor(pu.At(cx, cy) * tw)), 0, tw - 1);
          const int ty = std::clamp(static_cast<int>(std::floor(pv.At(cx, cy) * th)), 0, th - 1);
          src = Modulate(texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)], src);
        }
        row[x] = Blend(src, row[x]);
      }
      continue;
    }
    // One colour and a texture (images, the common case): fixed-point texel stepping.
    const double u0 = pu.At(static_cast<double>(lo) + 0.5, cy) * tw;
    const double v0 = pv.At(static_cast<double>(lo) + 0.5, cy) * th;
    std::int64_t uf = static_cast<std::int64_t>(std::floor(u0 * 65536.0));
    std::int64_t vf = static_cast<std::int64_t>(std::floor(v0 * 65536.0));
    const std::int64_t du = static_cast<std::int64_t>(std::llround(pu.dx * tw * 65536.0));
    const std::int64_t dv = static_cast<std::int64_t>(std::llround(pv.dx * th * 65536.0));
    const std::int64_t maxU = tw - 1, maxV = th - 1;
    std::int64_t x = lo;
#if defined(__SSE2__)
    // Four pixels at a time, in 16-bit lanes: the same integer steps as Blend, so the pixels are
    // the same with or without it.
    if (!modulateRgb) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i c128 = _mm_set1_epi16(128);
      const __m128i c255 = _mm_set1_epi16(255);
      const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const __m128i va = _mm_set1_epi32(flatColor.a);
      const __m128i c128x32 = _mm_set1_epi32(128);
      for (; x + 3 <= hi; x += 4) {
        alignas(16) std::uint32_t t[4];
        if (dv == 0) {  // v constant along the row (an upright quad): one texture row
          const Color32* texRow = texels + std::clamp<std::int64_t>(vf >> 16, 0, maxV) * tw;
          for (int k = 0; k < 4; ++k, uf += du) {
            t[k] = std::bit_cast<std::uint32_t>(texRow[std::clamp<std::int64_t>(uf >> 16, 0, maxU)]);
          }
        } else {
          for (int k = 0; k < 4; ++k, uf += du, vf += dv) {
            const std::int64_t tx = std::clamp<std::int64_t>(uf >> 16, 0, maxU);
            const std::int64_t ty = std::clamp<std::int64_t>(vf >> 16, 0, maxV);
            t[k] = std::bit_cast<std::uint32_t>(texels[static_cast<std::size_t>(ty * tw + tx)]);
          }
        }
        const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
        __m128i alpha = _mm_srli_epi32(s, 24);
        if (flatColor.a != 255) {  // texel alpha x vertex alpha / 255, rounded
          __m128i m = _mm_add_epi32(_mm_mullo_epi16(alpha, va), c128x32);
          alpha = _mm_srli_epi32(_mm_add_epi32(m, _mm_srli_epi32(m, 8)), 8);
        }
        const __m128i packed = _mm_packs_epi32(alpha, alpha);
        const __m128i a16 = _mm_unpacklo_epi16(packed, packed);
        const __m128i a01 = _mm_unpacklo_epi32(a16, a16);
        const __m128i a23 = _mm_unpackhi_epi32(a16, a16);
        // The source's alpha byte as 255 gives a + dst.a x (255 - a) / 255 in the alpha lane.
        const __m128i s2 = _mm_or_si128(s, opaque);
        __m128i* out = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(out);
        const auto lanes = [&](__m128i sv, __m128i dv16, __m128i av) {
          __m128i r = _mm_add_epi16(_mm_mullo_epi16(sv, av), _mm_mullo_epi16(dv16, _mm_sub_epi16(c255, av)));
          r = _mm_add_epi16(r, c128);
          return _mm_srli_epi16(_mm_add_epi16(r, _mm_srli_epi16(r, 8)), 8);
        };
        const __m128i lo2 = lanes(_mm_unpacklo_epi8(s2, zero), _mm_unpacklo_epi8(d, zero), a01);
        const __m128i hi2 = lanes(_mm_unpackhi_epi8(s2, zero), _mm_unpackhi_epi8(d, zero), a23);
        _mm_storeu_si128(out, _mm_packus_epi16(lo2, hi2));
      }
    }
#endif
    for (; x <= hi; ++x, uf += du, vf += dv) {
      const std::int64_t tx = std::clamp<std::int64_t>(uf >> 16, 0, maxU);
      const std::int64_t ty = std::clamp<std::int64_t>(vf >> 16, 0, maxV);
      Color32 src = texels[static_cast<std::size_t>(ty * tw + tx)];
      if (modulateRgb) {
        src = Modulate(src, flatColor);
      } else if (flatColor.a != 255) {
        src.a = static_cast<std::uint8_t>(Div255(std::uint32_t(src.a) * flatColor.a));
      }
      row[x] = Blend(src, row[x]);
    }
  }
}

}  // namespace qz::engine
