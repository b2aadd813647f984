#include "engine/ui/rasterizer.h"

#include <algorithm>
#include <cmath>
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
    float u = 0, dudx = 0, vv = 0, dvdx = 0;
    if (textured) {
      u = static_cast<float>(pu.At(static_cast<double>(lo) + 0.5, cy) * tw);
      dudx = static_cast<float>(pu.dx * tw);
      vv = static_cast<float>(pv.At(static_cast<double>(lo) + 0.5, cy) * th);
      dvdx = static_cast<float>(pv.dx * th);
    }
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
        const float i = static_cast<float>(x - lo);
        const int tx = std::clamp(static_cast<int>(std::floor(u + dudx * i)), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(vv + dvdx * i)), 0, th - 1);
        const Color32 t = texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)];
        src = Color32(static_cast<std::uint8_t>(Div255(std::uint32_t(t.r) * src.r)),
                      static_cast<std::uint8_t>(Div255(std::uint32_t(t.g) * src.g)),
                      static_cast<std::uint8_t>(Div255(std::uint32_t(t.b) * src.b)),
                      static_cast<std::uint8_t>(Div255(std::uint32_t(t.a) * src.a)));
      }
      Color32& dst = row[x];
      const std::uint32_t sa = src.a;
      if (sa == 255) {
        dst = src;
      } else if (sa != 0) {
        const std::uint32_t ia = 255 - sa;
        dst = Color32(static_cast<std::uint8_t>(Div255(src.r * sa + dst.r * ia)),
                      static_cast<std::uint8_t>(Div255(src.g * sa + dst.g * ia)),
                      static_cast<std::uint8_t>(Div255(src.b * sa + dst.b * ia)),
                      static_cast<std::uint8_t>(sa + Div255(dst.a * ia)));
      }
    }
  }
}

}  // namespace qz::engine
