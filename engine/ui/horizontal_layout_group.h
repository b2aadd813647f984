// HorizontalLayoutGroup: its children in one row, left to right (see
// horizontal_or_vertical_layout_group.h).
#pragma once

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace qz::engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace qz::engine
