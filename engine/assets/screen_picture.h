// ScreenPicture: the seam through which the engine reads "the screen's current pixels".
//
// There is no renderer in this engine. A provider (the interface model, once it composites a
// frame) hands out the current picture; until one is set, the screen reads as opaque black of
// the screen's size. Texture2D::ReadPixels copies from here.
//
// Threads: main thread, like every texture operation.
#pragma once

#include <functional>
#include <memory>

#include "engine/assets/texture2d.h"

namespace qz::engine {

struct ScreenSize {
  int width;
  int height;
};

// The screen's size in pixels (the engine's Screen). Main thread.
ScreenSize CurrentScreenSize();

class ScreenPicture {
 public:
  // Gives the current picture (its size is the screen's); null means "nothing drawn yet".
  using Provider = std::function<std::shared_ptr<const Texture2D>()>;

  // Replaces the provider; null removes it.
  static void SetProvider(Provider provider);
  // The provider's picture, else opaque black of CurrentScreenSize().
  static std::shared_ptr<const Texture2D> Current();
};

}  // namespace qz::engine
