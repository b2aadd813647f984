/*
 * Reads the style once, at start, then treats the scaler and the panel independently, so an object
 * lacking one still gets the other handled.
 */
#include "ui/screen_adapter.h"

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "ui/screen_adapt_config.h"
#include "ui/utils_tool.h"

void ScreenAdapter::Start() {
  if (ScreenAdaptConfig::AdapteStyle() != ScreenAdaptConfig::kScreenOriginal) return;
  auto go = gameObject();
  if (!go) return;
  if (auto scaler = go->GetComponent<qz::engine::CanvasScaler>()) UtilsTool::AdpaterFullScreen(scaler);
  if (auto panel = go->transform().Find("ScreenBlackPanel")) {
    if (auto panelObject = panel->gameObject()) panelObject->SetActive(true);
  }
}
