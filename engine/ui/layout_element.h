// LayoutElement: layout values set by hand (-1 = not set), and ignoreLayout. Adding one gives its
// object a RectTransform when it has none (so do layout groups and the content-size fitter).
//
// It offers its values with layoutPriority 1 by default, so they win over those of the graphics
// on its object (priority 0). With ignoreLayout the object stays out of its parent group's layout
// (the group neither sizes nor places it). Enabling and disabling it marks the layout; a change of
// a value is found by the next layout pass (layout_rebuilder.h), which lays the object out again.
#pragma once

#include "engine/component.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/layout_values.h"

namespace qz::engine {

class LayoutElement : public Component, public LayoutValues, public LayoutIgnorer {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  float minWidth() const override { return min_width; }
  float minHeight() const override { return min_height; }
  float preferredWidth() const override { return preferred_width; }
  float preferredHeight() const override { return preferred_height; }
  float flexibleWidth() const override { return flexible_width; }
  float flexibleHeight() const override { return flexible_height; }
  int layoutPriority() const override { return layout_priority; }
  bool IgnoresLayout() const override { return ignoreLayout; }

  bool ignoreLayout = false;
  float min_width = -1.0f;
  float min_height = -1.0f;
  float preferred_width = -1.0f;
  float preferred_height = -1.0f;
  float flexible_width = -1.0f;
  float flexible_height = -1.0f;
  int layout_priority = 1;

  // The layout pass: true when a value differs from the last call (and remembers them).
  bool TakeChange();
  // Marks its rectangle for the layout pass.
  void SetDirty();

 private:
  struct Values {
    bool ignore;
    float min_w, min_h, pref_w, pref_h, flex_w, flex_h;
    int priority;
    friend bool operator==(const Values&, const Values&) = default;
  };
  Values Current() const {
    return {ignoreLayout, min_width, min_height, preferred_width, preferred_height, flexible_width, flexible_height,
            layout_priority};
  }
  Values seen_{};
};

}  // namespace qz::engine
