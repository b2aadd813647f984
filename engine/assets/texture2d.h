// Texture2D: an image in memory, RGBA32 pixels stored row by row from the bottom row up (pixel
// (0, 0) is the lower-left corner), with PNG and JPEG decoding and encoding (stb).
//
// Textures are shared values (std::shared_ptr<Texture2D>); main-thread use like every engine
// asset, except that decoding into a fresh texture may run on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/geometry.h"

namespace qz::engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D {
 public:
  // A texture of the given size, every pixel transparent black. Throws std::invalid_argument for
  // a size below 1 or above 16384.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  // A texture that takes `pixels` (bottom row first) as its content, without clearing first.
  // Throws std::invalid_argument for a size as above or a count other than width * height.
  Texture2D(int width, int height, std::vector<Color32> pixels, TextureFormat format = TextureFormat::RGBA32);

  // A new texture decoded from PNG or JPEG bytes; nothing when they are not a decodable image.
  static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> encoded);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmap() const { return mip_chain_; }
  bool isReadable() const { return readable_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  // Replaces the content with the decoded PNG or JPEG image (the texture takes its size); false,
  // leaving the texture unchanged, when the bytes are not a decodable image. With markNonReadable
  // the pixels can no longer be read back or encoded.
  bool LoadImage(std::span<const std::uint8_t> encoded, bool markNonReadable = false);

  // PNG / JPEG (quality 1-100) of the pixels; an RGB24 texture is written without an alpha
  // channel. Throws std::logic_error for a non-readable texture.
  std::vector<std::uint8_t> EncodeToPNG() const;
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

  // Pixels; x, y from the lower-left corner, clamped into the texture.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  const std::vector<Color32>& GetPixels32() const;
  // Throws std::invalid_argument when the count is not width * height.
  void SetPixels32(std::vector<Color32> pixels);
  // Copies the screen's pixels (ScreenPicture) of `source` (lower-left origin, clamped to the
  // screen) to this texture with their lower-left corner at (destX, destY); pixels that fall
  // outside this texture are dropped. An RGB24 texture stores every copied pixel opaque.
  // Throws std::logic_error for a non-readable texture.
  void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

  // Uploads pending pixel changes (nothing to do in this engine; kept for callers' symmetry).
  void Apply(bool /*updateMipmaps*/ = true, bool makeNoLongerReadable = false) {
    if (makeNoLongerReadable) readable_ = false;
  }

 private:
  void CheckReadable() const;
  int width_;
  int height_;
  TextureFormat format_;
  bool mip_chain_;
  bool readable_ = true;
  std::string name_;
  std::vector<Color32> pixels_;  // bottom row first
};

}  // namespace qz::engine
