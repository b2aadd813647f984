// UtilsTool's helpers on interface rectangles and canvas scalers.
#include <stdexcept>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "ui/utils_tool.h"

void UtilsTool::checkGB(const qz::engine::Handle<qz::engine::RectTransform>& bg) {
  // An absent rectangle is an error here, whereas AdpaterFullScreen returns quietly.
  if (!bg || qz::engine::IsDestroyed(bg)) throw std::invalid_argument("checkGB: the rectangle is absent");
  // Anchors on opposite corners of the parent with zero offsets make the rectangle fill the parent
  // and follow its size.
  bg->SetAnchorMin({0.0f, 0.0f});
  bg->SetAnchorMax({1.0f, 1.0f});
  bg->SetPivot({0.5f, 0.5f});
  bg->SetOffsetMin({0.0f, 0.0f});
  bg->SetOffsetMax({0.0f, 0.0f});
}

void UtilsTool::AdpaterFullScreen(const qz::engine::Handle<qz::engine::CanvasScaler>& scale) {
  if (!scale || qz::engine::IsDestroyed(scale)) return;
  const auto& screen = qz::engine::Engine::Get().screen();
  const int screenRatio = screen.width() / screen.height();  // whole numbers: 1920 x 1080 counts as 1
  const auto ref = scale->referenceResolution;
  // 1 scales by height and 0 by width. A 1280 x 720 reference on a 1920 x 1080 screen compares
  // 1.78 with 1 and gives 0.
  scale->matchWidthOrHeight = ref.x / ref.y < static_cast<float>(screenRatio) ? 1.0f : 0.0f;
}
