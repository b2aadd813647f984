// LayoutElement: layout values set by hand (-1 = not set), and ignoreLayout.
#pragma once

#include "engine/component.h"
#include "engine/ui/layout_values.h"

namespace qz::engine {

class LayoutElement : public Component, public LayoutValues {
 public:
  float minWidth() const override { return min_width; }
  float minHeight() const override { return min_height; }
  float preferredWidth() const override { return preferred_width; }
  float preferredHeight() const override { return preferred_height; }
  float flexibleWidth() const override { return flexible_width; }
  float flexibleHeight() const override { return flexible_height; }
  int layoutPriority() const override { return layout_priority; }

  bool ignoreLayout = false;
  float min_width = -1.0f;
  float min_height = -1.0f;
  float preferred_width = -1.0f;
  float preferred_height = -1.0f;
  float flexible_width = -1.0f;
  float flexible_height = -1.0f;
  int layout_priority = 1;
};

}  // namespace qz::engine
