// ScreenAdapter: when its object starts and ScreenAdaptConfig::AdapteStyle() is kScreenOriginal,
// sets the match of the canvas scaler on its object (UtilsTool::AdpaterFullScreen) and activates
// the direct child "ScreenBlackPanel" when there is one. Otherwise, and afterwards, it does nothing.
#pragma once

#include "engine/component.h"

class ScreenAdapter : public qz::engine::Component {
 public:
  void Start() override;
  void Update() override {}
};
