// Rasterizer: draws triangles into an RGBA pixel buffer, the way the screen picture is made.
//
// Rules, chosen so that pictures are exact and the same on every build:
// - Positions are snapped to 1/256 pixel; coverage uses integer edge functions sampled at pixel
//   centres (x + 0.5, y + 0.5), with the top-left fill rule: a centre exactly on an edge belongs
//   to the triangle only when that edge is a left or a top edge, so two triangles sharing an edge
//   never both draw a pixel on it and leave no gap. Either winding is drawn.
// - Colour and uv are interpolated affinely (no perspective) from the vertices; the texture is
//   sampled at the nearest texel (uv 0..1 across the texture, clamped at its border; row 0 is
//   the bottom, like uv v = 0); texel x vertex colour, in bytes rounded to nearest. With one
//   colour for the whole triangle (every image) texels are stepped along a row in 1/65536 texel
//   (raster_span.h), from the exact position of the row's first pixel.
// - Blending is source-over in 8 bits: out = (src x a + dst x (255 - a)) / 255 rounded, per
//   channel, alpha the same way (a + dst.a x (255 - a) / 255).
// The buffer is row by row from the bottom row up (pixel (0, 0) is the lower-left corner).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/texture2d.h"
#include "engine/math/color32.h"

namespace qz::engine {

struct RasterVertex {
  float x = 0.0f;  // pixels from the left
  float y = 0.0f;  // pixels from the bottom
  Color32 color{255, 255, 255, 255};
  float u = 0.0f;
  float v = 0.0f;
};

// How single-colour rows are drawn: the widest loop the processor has, or the plain per-pixel
// loop. The pixels are the same either way (tests compare them).
enum class RasterSpans { kWidest, kPortable };

class Rasterizer {
 public:
  // A buffer of width x height pixels, each `clear`. Throws std::invalid_argument for a size
  // below 1.
  Rasterizer(int width, int height, Color32 clear, RasterSpans spans = RasterSpans::kWidest);

  // `texture` null (or unreadable) samples white.
  void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const Texture2D* texture);

  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<Color32>& pixels() { return pixels_; }
  Color32 at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  }

 private:
  int width_;
  int height_;
  RasterSpans spans_;
  std::vector<Color32> pixels_;
};

}  // namespace qz::engine
