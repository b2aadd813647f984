// Texture2D and TextureFormat for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/assets/texture2d.h"
#include "engine/math/color32.h"

namespace qz::engine {

// Optional parameters are std::optional because default arguments of the C++ methods do not carry
// over to bound functions; each lambda fills in a left-out value by hand, and those values must
// stay equal to the defaults in the header. Methods that need no default or conversion are bound
// directly.
void RegisterTexture2DLua(qz::lua::Registry& r) {
  using Bytes = std::vector<std::uint8_t>;
  // These numbers repeat the enumerators of TextureFormat, so a format that is added or renumbered
  // has to be changed in both places.
  r.Namespace("").Enum<TextureFormat>("TextureFormat", {{"Alpha8", 1}, {"RGB24", 3}, {"RGBA32", 4}, {"ARGB32", 5}});
  r.Class<Texture2D>("Texture2D")
      .Constructor([](int width, int height, std::optional<TextureFormat> format, std::optional<bool> mipChain) {
        // The texture is created as a shared_ptr, the form in which the engine holds textures. A
        // size out of range throws here and reaches the script as an error.
        return std::make_shared<Texture2D>(width, height, format.value_or(TextureFormat::RGBA32), mipChain.value_or(false));
      })
      .Property("name", &Texture2D::name, [](Texture2D& t, std::string n) { t.SetName(std::move(n)); })
      .Property("width", &Texture2D::width)
      .Property("height", &Texture2D::height)
      .Property("format", &Texture2D::format)
      .Property("isReadable", &Texture2D::isReadable)
      .Method("LoadImage", [](Texture2D& t, Bytes data, std::optional<bool> markNonReadable) {
        // The byte vector converts to the span that LoadImage takes and outlives the call.
        // Undecodable bytes come back as false, not as a script error.
        return t.LoadImage(data, markNonReadable.value_or(false));
      })
      .Method("EncodeToPNG", &Texture2D::EncodeToPNG)
      .Method("EncodeToJPG", [](const Texture2D& t, std::optional<int> quality) { return t.EncodeToJPG(quality.value_or(75)); })
      // Scripts see Color (floats 0..1) as the engine gives it; the pixels are bytes.
      .Method("GetPixel", [](const Texture2D& t, int x, int y) { return static_cast<Color>(t.GetPixel(x, y)); })
      .Method("SetPixel", [](Texture2D& t, int x, int y, Color c) { t.SetPixel(x, y, Color32(c)); })
      .Method("GetPixels32", [](const Texture2D& t) { return t.GetPixels32(); })
      .Method("SetPixels32", [](Texture2D& t, std::vector<Color32> pixels) { t.SetPixels32(std::move(pixels)); })
      .Method("Apply", [](Texture2D& t, std::optional<bool> updateMipmaps, std::optional<bool> makeNoLongerReadable) {
        // Passing true as the second argument clears the readable flag, after which encoding
        // raises an error.
        t.Apply(updateMipmaps.value_or(true), makeNoLongerReadable.value_or(false));
      })
      .Method("ReadPixels", [](Texture2D& t, Rect source, int destX, int destY, std::optional<bool> recalculate) {
        t.ReadPixels(source, destX, destY, recalculate.value_or(true));
      });
}

}  // namespace qz::engine
