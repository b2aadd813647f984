/*
 * Supplies the picture that screen reads copy from. A replaceable provider, kept in one
 * function-local static, is asked first; when it is unset or returns null, a new black texture is
 * built for that call.
 */
#include "engine/assets/screen_picture.h"

#include "engine/engine.h"
#include "engine/screen.h"

#include <utility>
#include <vector>

namespace qz::engine {
namespace {
// Main thread only, like the textures it hands out.
ScreenPicture::Provider& TheProvider() {
  static ScreenPicture::Provider provider;
  return provider;
}
}  // namespace

ScreenSize CurrentScreenSize() {
  const Screen& screen = Engine::Get().screen();
  return {screen.width(), screen.height()};
}

void ScreenPicture::SetProvider(Provider provider) { TheProvider() = std::move(provider); }

std::shared_ptr<const Texture2D> ScreenPicture::Current() {
  if (const Provider& p = TheProvider()) {
    if (auto picture = p()) return picture;
  }
  const ScreenSize size = CurrentScreenSize();
  auto black = std::make_shared<Texture2D>(size.width, size.height, TextureFormat::RGB24);
  // The count must equal width * height or SetPixels32 throws, and alpha is given explicitly
  // because a new texture starts with alpha 0.
  black->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
                                          Color32{0, 0, 0, 255}));
  return black;
}

}  // namespace qz::engine
