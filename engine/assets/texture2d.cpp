/*
 * Holds a texture as Color32 pixels in memory, bottom row first, and converts it from and to PNG
 * and JPEG through stb. The codecs work top row first, so decoding and encoding each flip the
 * rows. The pixel count equals width * height at all times, which the index arithmetic depends on.
 * Pixel access and encoding throw once LoadImage has marked the texture non-readable; LoadImage
 * itself does not check this, so a later load can make it readable again.
 */
#include "engine/assets/texture2d.h"

#include "engine/assets/screen_picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace qz::engine {
namespace {

constexpr int kMaxSize = 16384;

// With each side in 1..16384, a texture has at most 268435456 pixels, and a row's byte count
// (width * 4) stays well within an int.
void CheckSize(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) {
    throw std::invalid_argument("texture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
  }
}

struct Decoded {
  int w = 0, h = 0;
  std::vector<Color32> pixels;  // bottom row first
};

// Undecodable input gives nullopt, which Decode turns into null and LoadImage into false.
std::optional<Decoded> DecodeImage(std::span<const std::uint8_t> encoded) {
  // stb takes the length as an int, so larger input is refused before the cast.
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int w = 0, h = 0, n = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
  const int len = static_cast<int>(encoded.size());
  // Only PNG and JPEG are images here; stb also knows other formats, which are refused.
  if (!stbi_info_from_memory(data, len, &w, &h, &n)) return std::nullopt;
  const bool png = encoded.size() >= 8 && std::memcmp(encoded.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool jpeg = encoded.size() >= 3 && encoded[0] == 0xFF && encoded[1] == 0xD8 && encoded[2] == 0xFF;
  if (!png && !jpeg) return std::nullopt;
  // These sizes come from the image header, so an oversized picture is refused before its pixels
  // are decoded.
  if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) return std::nullopt;
  // The final 4 makes stb return RGBA whatever the file holds, with alpha 255 where it has none; n
  // still reports the file's own channel count.
  stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (px == nullptr) return std::nullopt;
  Decoded d;
  d.w = w;
  d.h = h;
  d.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {  // stb gives the top row first
    // Rows are copied as raw bytes, which needs Color32 to be exactly four bytes in the order r,
    // g, b, a. With h = 3, stb's row 0 goes to row 2 here.
    std::memcpy(&d.pixels[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w)],
                px + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4, static_cast<std::size_t>(w) * 4);
  }
  stbi_image_free(px);
  return d;
}

// Callback for stb's writers, which may deliver their output in several pieces; context is the
// vector that collects them.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// Top row first, as the encoders want it.
std::vector<std::uint8_t> TopDown(const std::vector<Color32>& pixels, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int row = 0; row < h; ++row) {
    std::memcpy(out.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4,
                &pixels[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w)], static_cast<std::size_t>(w) * 4);
  }
  return out;
}

// RGBA bytes to RGB bytes, in place.
void DropAlpha(std::vector<std::uint8_t>& rgba) {
  // Three bytes are written for every four read, so o never overtakes i and no unread byte is
  // overwritten.
  std::size_t o = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    rgba[o++] = rgba[i];
    rgba[o++] = rgba[i + 1];
    rgba[o++] = rgba[i + 2];
  }
  rgba.resize(o);
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mip_chain_(mipChain) {
  // Runs before the casts below, where a negative size would turn into a huge count.
  CheckSize(width, height);
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
}

Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels, TextureFormat format)
    : width_(width), height_(height), format_(format), mip_chain_(false) {
  CheckSize(width, height);
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("Texture2D: pixel count does not match the size");
  }
  pixels_ = std::move(pixels);
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> encoded) {
  std::optional<Decoded> d = DecodeImage(encoded);
  if (!d) return nullptr;
  auto t = std::make_shared<Texture2D>(d->w, d->h);
  t->pixels_ = std::move(d->pixels);
  return t;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded, bool markNonReadable) {
  std::optional<Decoded> d = DecodeImage(encoded);
  if (!d) return false;
  // Members change only after decoding has succeeded, so a failed load leaves the texture as it
  // was. format_ is kept: an RGB24 texture may hold the file's alpha in memory, but encoding still
  // drops it.
  width_ = d->w;
  height_ = d->h;
  pixels_ = std::move(d->pixels);
  readable_ = !markNonReadable;
  return true;
}

void Texture2D::CheckReadable() const {
  if (!readable_) throw std::logic_error("Texture '" + name_ + "' is not readable");
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  CheckReadable();
  std::vector<std::uint8_t> rgba = TopDown(pixels_, width_, height_);
  const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  // RGB24 pixels also take four bytes in memory; the fourth is removed only for the encoder.
  if (channels == 3) DropAlpha(rgba);
  std::vector<std::uint8_t> out;
  // The last argument is the row stride in bytes, which is width * channels because the rows are
  // packed without padding.
  if (!stbi_write_png_to_func(&Append, &out, width_, height_, channels, rgba.data(), width_ * channels)) {
    throw std::runtime_error("PNG encoding failed");
  }
  return out;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
  CheckReadable();
  std::vector<std::uint8_t> rgba = TopDown(pixels_, width_, height_);
  const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  if (channels == 3) DropAlpha(rgba);
  std::vector<std::uint8_t> out;
  // stb's JPEG writer ignores a fourth channel, so alpha is lost for both formats. Quality is
  // clamped: 0 becomes 1 and 150 becomes 100.
  if (!stbi_write_jpg_to_func(&Append, &out, width_, height_, channels, rgba.data(), std::clamp(quality, 1, 100))) {
    throw std::runtime_error("JPEG encoding failed");
  }
  return out;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  CheckReadable();
  // A read outside the texture gives the nearest edge pixel, so GetPixel(9, -1) on a 4x3 texture
  // returns (3, 0). SetPixel differs: it ignores positions outside.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  CheckReadable();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

const std::vector<Color32>& Texture2D::GetPixels32() const {
  CheckReadable();
  // The reference shows the live pixels, so later writes are visible through it; a caller that
  // needs a snapshot must copy.
  return pixels_;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  CheckReadable();
  if (pixels.size() != pixels_.size()) throw std::invalid_argument("SetPixels32: pixel count does not match the size");
  pixels_ = std::move(pixels);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
  CheckReadable();
  // Holding the pointer keeps the picture alive while from refers to its pixels; the black
  // fallback has no other owner.
  const std::shared_ptr<const Texture2D> screen = ScreenPicture::Current();
  // The source is cut to the screen, with fractions truncated and the upper ends excluded. On a
  // 4x3 screen {2, 0, 10, 10} gives x 2..4 and y 0..3; a rectangle wholly outside leaves the loops
  // nothing to copy.
  const int x0 = std::max(0, static_cast<int>(source.x));
  const int y0 = std::max(0, static_cast<int>(source.y));
  const int x1 = std::min(screen->width(), static_cast<int>(source.x + source.width));
  const int y1 = std::min(screen->height(), static_cast<int>(source.y + source.height));
  const std::vector<Color32>& from = screen->pixels_;
  for (int y = y0; y < y1; ++y) {
    const int ty = destY + (y - y0);
    // Rows and columns that fall outside this texture are skipped rather than refused, and pixels
    // outside the copied area keep their values.
    if (ty < 0 || ty >= height_) continue;
    for (int x = x0; x < x1; ++x) {
      const int tx = destX + (x - x0);
      if (tx < 0 || tx >= width_) continue;
      Color32 c = from[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen->width()) + static_cast<std::size_t>(x)];
      // Screen alpha is replaced for RGB24, so a pixel {3, 2, 9, 200} is stored as {3, 2, 9, 255};
      // other formats keep the 200.
      if (format_ == TextureFormat::RGB24) c.a = 255;
      pixels_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(tx)] = c;
    }
  }
}

}  // namespace qz::engine
