/*
 * Turns the screen size into a scale and passes it to the root canvas on the same object, once on
 * enabling and again whenever Handle is called.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update_registry.h"

namespace qz::engine {

void CanvasScaler::OnEnable() {
  CanvasUpdateRegistry::Instance().AddScaler(*this);
  Handle();
}

void CanvasScaler::OnDisable() { CanvasUpdateRegistry::Instance().RemoveScaler(*this); }

float CanvasScaler::ScaleFor(int w, int h) const {
  if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return scaleFactor;
  const float sw = static_cast<float>(w) / referenceResolution.x;
  const float sh = static_cast<float>(h) / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sw, sh);
    case ScreenMatchMode::Shrink:
      return std::max(sw, sh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms lets opposite ratios cancel: sw 2 and sh 0.5 at match 0.5 give 2^0 = 1,
  // where a plain average gives 1.25.
  const float lw = std::log2(sw);
  const float lh = std::log2(sh);
  return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void CanvasScaler::Handle() {
  if (!isActiveAndEnabled()) return;
  auto canvas = gameObject()->GetComponent<Canvas>();
  // A nested canvas would only store the values, since its getters report the root's.
  if (!canvas || !canvas->isRootCanvas()) return;
  const Screen& screen = Engine::Get().screen();
  const float s = ScaleFor(screen.width(), screen.height());
  // A reference resolution of 0 (or a bad match) gives no usable scale: keep the last one.
  if (std::isfinite(s) && s > 0.0f) canvas->SetScaleFactor(s);
  // Applied even when the scale was refused.
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

}  // namespace qz::engine
