/*
 * Acts once, at start and only under the stretching style, handing its object's transform to
 * UtilsTool::ScreenAspect for rescaling.
 */
#include "ui/stretch_screen_adapter.h"

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/screen_adapt_config.h"
#include "ui/utils_tool.h"

void StretchScreenAdapter::Start() {
  if (ScreenAdaptConfig::AdapteStyle() != ScreenAdaptConfig::kScreenStretching) return;
  auto go = gameObject();
  if (!go) return;
  UtilsTool::ScreenAspect(go->GetComponent<qz::engine::Transform>());
}
