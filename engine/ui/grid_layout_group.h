// GridLayoutGroup: its children in a grid of equal cells, cellSize each, spacing apart.
//
// Every child gets cellSize (its anchors at the group's top-left corner). The cells fill from
// startCorner along startAxis: Horizontal fills a row before going to the next, Vertical a column.
// Columns and rows: constraint FixedColumnCount fixes the columns at constraintCount (rows as many
// as needed), FixedRowCount the rows; Flexible fits as many cells along each axis as the space
// inside the padding holds (at least one). The block of used cells is placed in that space by
// childAlignment.
// As a layout element: width min = padding + one column (Flexible) or the fixed column count,
// preferred = padding + ceil(sqrt(n)) columns (Flexible) or the fixed count; height min and
// preferred = padding + the rows n cells need at the group's current width; flexible -1.
//
// Defaults: cellSize (100, 100), spacing (0, 0), UpperLeft, Horizontal, Flexible, constraintCount
// 2. constraintCount below 1 counts as 1.
#pragma once

#include "engine/ui/layout_group.h"

namespace qz::engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return start_corner_; }
  void SetStartCorner(Corner c) { SetProperty(start_corner_, c); }
  Axis startAxis() const { return start_axis_; }
  void SetStartAxis(Axis a) { SetProperty(start_axis_, a); }
  Vector2 cellSize() const { return cell_size_; }
  void SetCellSize(Vector2 v) { SetProperty(cell_size_, v); }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 v) { SetProperty(spacing_, v); }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { SetProperty(constraint_, c); }
  int constraintCount() const { return constraint_count_; }
  void SetConstraintCount(int n) { SetProperty(constraint_count_, n < 1 ? 1 : n); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);

  Corner start_corner_ = Corner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  Vector2 cell_size_{100.0f, 100.0f};
  Vector2 spacing_{0.0f, 0.0f};
  Constraint constraint_ = Constraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace qz::engine
