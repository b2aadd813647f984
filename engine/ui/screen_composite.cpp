/*
 * Draws the canvases' graphics into one software-rendered picture and lets registered overlays
 * draw on top. Graphics come in the order the canvas registry gives; their vertices go from local
 * space to world to screen pixels before the triangles are rasterized. The overlay list lives for
 * the whole program and is shared by the add, remove and compose functions.
 */
#include "engine/ui/screen_composite.h"

#include "engine/assets/screen_picture.h"
#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rasterizer.h"

#include <utility>
#include <vector>

namespace qz::engine {
namespace {
// Main thread only, like the composite itself.
std::vector<std::pair<std::uint64_t, ScreenOverlay>>& Overlays() {
  static std::vector<std::pair<std::uint64_t, ScreenOverlay>> overlays;
  return overlays;
}
}  // namespace

std::uint64_t AddScreenOverlay(ScreenOverlay overlay) {
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // overlay.
  static std::uint64_t next = 0;
  Overlays().emplace_back(++next, std::move(overlay));
  return next;
}

void RemoveScreenOverlay(std::uint64_t id) {
  std::erase_if(Overlays(), [id](const auto& o) { return o.first == id; });
}

std::shared_ptr<Texture2D> ComposeScreen() {
  const ScreenSize size = CurrentScreenSize();
  Rasterizer raster(size.width, size.height, Color32{0, 0, 0, 255});
  std::vector<RasterVertex> screen;
  for (const CanvasUpdateRegistry::DrawItem& item : CanvasUpdateRegistry::Instance().DrawOrder()) {
    const UiMesh& mesh = item.graphic->mesh();
    if (mesh.indices.empty()) continue;
    const Canvas& root = item.canvas->rootCanvas();
    const Camera* camera = item.canvas->eventCamera();
    if (root.renderMode() == RenderMode::WorldSpace) {
      // A world-space canvas is drawn through the main camera, and skipped when there is none. For
      // other canvases a null camera means that world x and y are already pixels.
      camera = Camera::main().Get();
      if (camera == nullptr) continue;
    }
    const Matrix4x4& toWorld = item.graphic->rectTransform().localToWorldMatrix();
    screen.clear();
    for (const UIVertex& v : mesh.vertices) {
      const Vector3 world = toWorld.MultiplyPoint3x4(v.position);
      const Vector3 p = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
      screen.push_back({p.x, p.y, v.color, v.uv0.x, v.uv0.y});
    }
    const std::shared_ptr<Texture2D> texture = item.graphic->mainTexture();
    // The bound i + 2 leaves out an incomplete triangle at the end of the indices.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      raster.DrawTriangle(screen[static_cast<std::size_t>(mesh.indices[i])],
                          screen[static_cast<std::size_t>(mesh.indices[i + 1])],
                          screen[static_cast<std::size_t>(mesh.indices[i + 2])], texture.get());
    }
  }
  const auto overlays = Overlays();  // a copy: an overlay may remove itself
  // Because of the copy, overlays added or removed during this loop take effect from the next
  // picture on.
  for (const auto& [id, draw] : overlays) draw(raster);
  auto picture = std::make_shared<Texture2D>(size.width, size.height, TextureFormat::RGB24);
  picture->SetPixels32(std::move(raster.pixels()));
  return picture;
}

void InstallScreenComposite() {
  ScreenPicture::SetProvider([]() -> std::shared_ptr<const Texture2D> { return ComposeScreen(); });
}

}  // namespace qz::engine
