// VerticalLayoutGroup: its children in one column, top to bottom (see
// horizontal_or_vertical_layout_group.h).
#pragma once

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace qz::engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace qz::engine
