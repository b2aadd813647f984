// StretchScreenAdapter: when its object starts and ScreenAdaptConfig::AdapteStyle() is
// kScreenStretching, scales its own transform to the screen's aspect against 16:9
// (UtilsTool::ScreenAspect). Otherwise, and afterwards, it does nothing.
#pragma once

#include "engine/component.h"

class StretchScreenAdapter : public qz::engine::Component {
 public:
  void Start() override;
  void Update() override {}
};
