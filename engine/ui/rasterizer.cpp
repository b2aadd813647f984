#include "engine/ui/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/raster_span.h"

namespace qz::engine {

namespace {

constexpr int kSubBits = 8;
constexpr std::int64_t kSub = 1 << kSubBits;
constexpr std::int64_t kHalf = kSub / 2;

std::int64_t Snap(float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * kSub)); }

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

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

Rasterizer::Rasterizer(int width, int height, Color32 clear, RasterSpans spans)
    : width_(width), height_(height), spans_(spans) {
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

  // With one colour the rows are spans: texture coordinates step in 1/65536 texel along a row.
  const auto drawSpan = spans_ == RasterSpans::kPortable ? &DrawSpanPortable : &DrawSpan;
  RasterSpan span;
  span.color = flatColor;
  if (flat && textured) {
    span.texels = texels;
    span.texWidth = tw;
    span.texHeight = th;
    span.du = static_cast<std::int64_t>(std::llround(pu.dx * tw * 65536.0));
    span.dv = static_cast<std::int64_t>(std::llround(pv.dx * th * 65536.0));
  }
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
    if (flat) {
      span.out = row + lo;
      span.count = static_cast<int>(hi - lo + 1);
      if (textured) {
        const double u0 = pu.At(static_cast<double>(lo) + 0.5, cy) * tw;
        const double v0 = pv.At(static_cast<double>(lo) + 0.5, cy) * th;
        span.u = static_cast<std::int64_t>(std::floor(u0 * 65536.0));
        span.v = static_cast<std::int64_t>(std::floor(v0 * 65536.0));
      }
      drawSpan(span);
      continue;
    }
    for (std::int64_t x = lo; x <= hi; ++x) {
      const double cx = static_cast<double>(x) + 0.5;
      Color32 src;
      for (int ch = 0; ch < 4; ++ch) {
        const double val = std::clamp(col[ch].At(cx, cy), 0.0, 255.0);
        src[ch] = static_cast<std::uint8_t>(std::lround(val));
      }
      if (textured) {
        const int tx = std::clamp(static_cast<int>(std::floor(pu.At(cx, cy) * tw)), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(pv.At(cx, cy) * th)), 0, th - 1);
        src = Modulate(texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)], src);
      }
      row[x] = Blend(src, row[x]);
    }
  }
}

}  // namespace qz::engine
