// UIDepth: sets the drawing order of an interface object or of the renderers under it, once, when
// its object starts. With isUI the canvas on its own object (added when missing) sorts on its own
// (overrideSorting) at sortingOrder = order; without it every renderer on its object and on its
// active descendants (an inactive child's subtree is skipped) gets sortingOrder = order.
#pragma once

#include "engine/component.h"

class UIDepth : public qz::engine::Component {
 public:
  void Start() override;

  int order = 0;
  bool isUI = true;
};
