#include "engine/ui/raster_span.h"

#include <algorithm>
#include <climits>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define QZ_RASTER_AVX2 1
#include <immintrin.h>
#else
#define QZ_RASTER_AVX2 0
#endif

namespace qz::engine {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

void SolidPortable(const RasterSpan& s) {
  const Color32 c = s.color;
  if (c.a == 0) return;
  if (c.a == 255) {
    std::fill_n(s.out, s.count, c);
    return;
  }
  for (int i = 0; i < s.count; ++i) s.out[i] = Blend(c, s.out[i]);
}

void TexturedPortable(const RasterSpan& s) {
  const std::int64_t maxU = s.texWidth - 1, maxV = s.texHeight - 1;
  const bool white = s.color == kWhite;
  std::int64_t u = s.u, v = s.v;
  if (s.dv == 0) {  // one texture row (an upright quad)
    const Color32* row = s.texels + std::clamp<std::int64_t>(v >> 16, 0, maxV) * s.texWidth;
    for (int i = 0; i < s.count; ++i, u += s.du) {
      const Color32 t = row[std::clamp<std::int64_t>(u >> 16, 0, maxU)];
      s.out[i] = Blend(white ? t : Modulate(t, s.color), s.out[i]);
    }
    return;
  }
  for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
    const std::int64_t tx = std::clamp<std::int64_t>(u >> 16, 0, maxU);
    const std::int64_t ty = std::clamp<std::int64_t>(v >> 16, 0, maxV);
    const Color32 t = s.texels[ty * s.texWidth + tx];
    s.out[i] = Blend(white ? t : Modulate(t, s.color), s.out[i]);
  }
}

#if QZ_RASTER_AVX2

// Eight pixels at a time. The bytes of four pixels are widened to 16-bit lanes, where every
// product x / 255 is (x + 128) x 257 >> 16, the same number as Div255.

[[gnu::target("avx2")]] inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// s x a + d x (255 - a), divided by 255, lane by lane (16-bit lanes of bytes).
[[gnu::target("avx2")]] inline __m256i Mix16(__m256i s, __m256i d, __m256i a) {
  return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

// Four source pixels over four destination pixels, all in 16-bit lanes.
[[gnu::target("avx2")]] inline __m256i Over16(__m256i s, __m256i d) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);  // each pixel's alpha, x4
  // The source's alpha lane as 255 gives a + dst.a x (255 - a) / 255 there.
  return Mix16(_mm256_or_si256(s, _mm256_set1_epi64x(static_cast<long long>(0x00FF000000000000ull))), d, a);
}

// Eight source pixels over eight destination pixels in place; `alpha` holds each source pixel's
// alpha in the low byte of its 32 bits (the source's own alpha bytes are not looked at).
[[gnu::target("avx2")]] inline void Over8(__m256i src, __m256i alpha, __m256i* out) {
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's alpha into the four 16-bit lanes of that pixel, for the low and the high pixel
  // pairs of each 128-bit half (the order of unpacklo / unpackhi).
  const __m256i toLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,  //
                                        0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
  const __m256i toHi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,  //
                                        8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
  // The source's alpha bytes as 255 give a + dst.a x (255 - a) / 255 there.
  const __m256i s = _mm256_or_si256(src, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m256i d = _mm256_loadu_si256(out);
  const __m256i lo = Mix16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(alpha, toLo));
  const __m256i hi = Mix16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(alpha, toHi));
  _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
}

[[gnu::target("avx2")]] void SolidAvx2(const RasterSpan& s) {
  const Color32 c = s.color;
  if (c.a == 0 || c.a == 255 || s.count < 8) {
    SolidPortable(s);
    return;
  }
  const __m256i zero = _mm256_setzero_si256();
  // Per lane: src x a (alpha lane: 255 x a), and 255 - a.
  const auto lanes = [](std::uint64_t r, std::uint64_t g, std::uint64_t b, std::uint64_t a) {
    return static_cast<long long>(r | g << 16 | b << 32 | a << 48);
  };
  const std::uint64_t a = c.a;
  const __m256i sa = _mm256_set1_epi64x(lanes(c.r * a, c.g * a, c.b * a, 255 * a));
  const __m256i ia = _mm256_set1_epi16(static_cast<short>(255 - a));
  int i = 0;
  for (; i + 8 <= s.count; i += 8) {
    auto* p = reinterpret_cast<__m256i*>(s.out + i);
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i lo = Div255x16(_mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia)));
    const __m256i hi = Div255x16(_mm256_add_epi16(sa, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia)));
    _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
  }
  RasterSpan rest = s;
  rest.out += i;
  rest.count -= i;
  SolidPortable(rest);
}

// How the colour changes a texel: not at all (opaque white), only its alpha (white), every channel.
enum class Tint { kNone, kAlpha, kFull };

// Eight texels, tinted by the colour, over the eight pixels at `p`. kOpaqueColour: the colour's alpha is
// 255, so the texels' alpha decides alone (eight opaque texels replace, eight clear ones leave).
// c16: the colour in the four 16-bit lanes of every pixel; ca: its alpha in every 32-bit lane.
template <Tint kTint, bool kOpaqueColour>
[[gnu::target("avx2")]] inline void Draw8(__m256i t, __m256i c16, __m256i ca, __m256i* p) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  if constexpr (kTint == Tint::kNone || (kTint == Tint::kFull && kOpaqueColour)) {
    const __m256i alpha = _mm256_and_si256(t, alphaBytes);
    if (_mm256_testz_si256(alpha, alphaBytes)) return;  // all clear
    if (_mm256_testc_si256(alpha, alphaBytes)) {        // all opaque
      if constexpr (kTint == Tint::kFull) {
        const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), c16));
        const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), c16));
        t = _mm256_packus_epi16(lo, hi);
      }
      _mm256_storeu_si256(p, t);
      return;
    }
  }
  if constexpr (kTint == Tint::kNone) {
    Over8(t, _mm256_srli_epi32(t, 24), p);
  } else if constexpr (kTint == Tint::kAlpha) {
    // Texel alpha x colour alpha / 255, in the low 16 bits of each pixel's 32.
    Over8(t, Div255x16(_mm256_mullo_epi16(_mm256_srli_epi32(t, 24), ca)), p);
  } else {
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i lo = Over16(Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), c16)), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = Over16(Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), c16)), _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
  }
}

// The run eight pixels at a time; the last few go through a little buffer of eight. kOneRow: dv
// is 0.
template <Tint kTint, bool kOneRow, bool kOpaqueColour>
[[gnu::target("avx2")]] void TexturedAvx2(const RasterSpan& s) {
  Color32* const out = s.out;
  const int count = s.count;
  const std::int64_t du = s.du;
  const int texWidth = s.texWidth;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Lane arithmetic wraps at 32 bits; the caller made sure every position it uses fits.
  const __m256i duSteps = _mm256_mullo_epi32(step, _mm256_set1_epi32(static_cast<int>(du)));
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(s.u)), duSteps);
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(s.v)),
                               _mm256_mullo_epi32(step, _mm256_set1_epi32(static_cast<int>(s.dv))));
  const __m256i du8 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(du) * 8u));
  const __m256i dv8 = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(s.dv) * 8u));
  const __m256i maxU = _mm256_set1_epi32(texWidth - 1);
  const __m256i maxV = _mm256_set1_epi32(s.texHeight - 1);
  const __m256i width = _mm256_set1_epi32(texWidth);
  const int* texels = reinterpret_cast<const int*>(s.texels);
  if constexpr (kOneRow) {
    texels += std::clamp<std::int64_t>(s.v >> 16, 0, s.texHeight - 1) * texWidth;
  }
  const Color32 c = s.color;
  const __m256i c16 = _mm256_set1_epi64x(static_cast<long long>(std::uint64_t{c.r} | std::uint64_t{c.g} << 16 |
                                                                  std::uint64_t{c.b} << 32 | std::uint64_t{c.a} << 48));
  const __m256i ca = _mm256_set1_epi32(c.a);
  // Magnified along one texture row (0 <= du <= 1 texel): eight pixels take at most eight
  // neighbouring texels, one load and a permutation within it.
  const bool near = kOneRow && du >= 0 && du <= 65536;
  std::int64_t at = s.u;
  for (int i = 0; i < count; i += 8, at += du * 8) {
    __m256i t;
    const std::int64_t first = at >> 16;
    if (near && first >= 0 && first + 8 <= texWidth) {
      const __m256i rel = _mm256_srli_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(at & 0xFFFF)), duSteps), 16);
      t = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + first)), rel);
    } else {
      __m256i index = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxU);
      if constexpr (!kOneRow) {
        const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), maxV);
        index = _mm256_add_epi32(index, _mm256_mullo_epi32(ty, width));
      }
      t = _mm256_i32gather_epi32(texels, index, 4);
    }
    if constexpr (!kOneRow) v = _mm256_add_epi32(v, dv8);
    u = _mm256_add_epi32(u, du8);
    const int left = count - i;
    if (left >= 8) {
      Draw8<kTint, kOpaqueColour>(t, c16, ca, reinterpret_cast<__m256i*>(out + i));
    } else {
      // The texels past the run are clamped into the texture like any other, and go nowhere.
      Color32 rest[8];
      std::copy_n(out + i, left, rest);
      Draw8<kTint, kOpaqueColour>(t, c16, ca, reinterpret_cast<__m256i*>(rest));
      std::copy_n(rest, left, out + i);
    }
  }
}

using WideLoop = void (*)(const RasterSpan&);

template <bool kOneRow>
WideLoop PickLoop(Color32 c) {
  if (c == kWhite) return &TexturedAvx2<Tint::kNone, kOneRow, true>;
  if (c.r == 255 && c.g == 255 && c.b == 255) return &TexturedAvx2<Tint::kAlpha, kOneRow, false>;
  return c.a == 255 ? &TexturedAvx2<Tint::kFull, kOneRow, true> : &TexturedAvx2<Tint::kFull, kOneRow, false>;
}

// Whether u + i x du fits 32 bits for every i below `count` rounded up to eight (and the same for v).
bool FitsLanes(std::int64_t start, std::int64_t step, int count) {
  if (step > INT32_MAX || step < INT32_MIN) return false;
  const std::int64_t last = start + step * (((count + 7) & ~7) - 1);
  return start >= INT32_MIN && start <= INT32_MAX && last >= INT32_MIN && last <= INT32_MAX;
}

void TexturedWide(const RasterSpan& s) {
  if (!FitsLanes(s.u, s.du, s.count) || !FitsLanes(s.v, s.dv, s.count)) {
    TexturedPortable(s);
    return;
  }
  (s.dv == 0 ? PickLoop<true>(s.color) : PickLoop<false>(s.color))(s);
}

bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

void DrawSpanPortable(const RasterSpan& span) {
  if (span.count <= 0) return;
  if (span.texels == nullptr) {
    SolidPortable(span);
  } else {
    TexturedPortable(span);
  }
}

void DrawSpan(const RasterSpan& span) {
#if QZ_RASTER_AVX2
  if (span.count > 0 && CpuHasAvx2()) {
    if (span.texels == nullptr) {
      SolidAvx2(span);
    } else {
      TexturedWide(span);
    }
    return;
  }
#endif
  DrawSpanPortable(span);
}

bool HasWideSpans() {
#if QZ_RASTER_AVX2
  return CpuHasAvx2();
#else
  return false;
#endif
}

}  // namespace qz::engine
