// The screen picture: every canvas's graphics drawn into a screen-sized texture.
//
// Drawn only when asked (ScreenPicture::Current, a screen read, a screenshot), from the meshes
// built in the last canvas phase and the current transforms: opaque black, then the graphics in
// draw order (CanvasUpdateRegistry::DrawOrder), each mesh's triangles with its main texture (see
// rasterizer.h for the pixel rules). Overlay canvases map world x, y straight to pixels; camera
// canvases go through their camera, world-space canvases through Camera.main (not drawn without
// one). Text draws its glyph quads as solid boxes (no font pixels).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/texture2d.h"
#include "engine/ui/rasterizer.h"

namespace qz::engine {

// A new RGB24 texture of the screen's size.
std::shared_ptr<Texture2D> ComposeScreen();

// Drawings over the graphics (the immediate-mode GUI's windows): ComposeScreen hands each one the
// rasterizer after the last graphic, in the order added. The id removes it. Main thread.
using ScreenOverlay = std::function<void(Rasterizer&)>;
std::uint64_t AddScreenOverlay(ScreenOverlay overlay);
void RemoveScreenOverlay(std::uint64_t id);

// Makes ComposeScreen the provider of ScreenPicture (RegisterEngineUiClasses does it).
void InstallScreenComposite();

}  // namespace qz::engine
