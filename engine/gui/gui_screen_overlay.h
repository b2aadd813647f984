// The GUI over the screen picture: the last frame's repaint passes drawn into the composite's
// rasterizer, after the canvases. Boxes are solid rectangles in the skin's colours; text is one
// solid box per non-blank character, in the command's colour, as the canvases draw text. Everything
// is clipped to the command's clip rectangle.
#pragma once

#include "engine/gui/gui_recorder.h"
#include "engine/ui/rasterizer.h"

namespace qz::engine::gui {

void DrawGuiPasses(const GuiRecorder& recorder, Rasterizer& raster);

}  // namespace qz::engine::gui
