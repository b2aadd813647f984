// ReuseContentSize: the content size a recycling list computed, offered to the layout as the
// content's preferred size on the list's scroll axis (nothing on the other axis), so that a
// content-size fitter there keeps the list's size instead of shrinking the content to 0. The list
// adds it to its content when the content carries a fitter. Layout priority 1, as a layout
// element's.
#pragma once

#include "engine/component.h"
#include "engine/ui/layout_values.h"

class ReuseContentSize : public qz::engine::Component, public qz::engine::LayoutValues {
 public:
  float minWidth() const override { return -1.0f; }
  float minHeight() const override { return -1.0f; }
  float preferredWidth() const override { return axis == 0 ? size : -1.0f; }
  float preferredHeight() const override { return axis == 1 ? size : -1.0f; }
  int layoutPriority() const override { return 1; }

  int axis = 1;  // 0 = width, 1 = height
  float size = -1.0f;  // -1 until the list sized the content
};
