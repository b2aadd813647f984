/*
 * Computes the size a grid of equal cells asks for and then sizes and places the children. The
 * horizontal step reports the width and gives every child its anchors and cell size; the vertical
 * step reports the height and does all the placing, on both axes. In Flexible mode the height
 * depends on how many columns fit the group's current width, so the horizontal results must be in
 * place before the vertical methods run.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz::engine {

namespace {
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// How many cells of `cell` with `gap` between them fit into `space`; at least one, and every cell
// when a cell takes no room.
int CellsFitting(float space, float cell, float gap) {
  const float step = cell + gap;
  if (step <= 0.0f) return std::numeric_limits<int>::max();
  // n cells have only n - 1 gaps, so one gap is added to the space: 210 with cells of 100 and gaps
  // of 10 gives 220 / 110 = 2. The 0.001 keeps a rounding error from costing a cell that fits
  // exactly.
  const float n = std::floor((space + gap + 0.001f) / step);
  // Written as a negation so that NaN lands here too; converting NaN or a too large float to int
  // is undefined.
  if (!(n < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return std::max(1, static_cast<int>(n));
}

// Rows (or columns) that `count` cells need at `perLine` a line.
int LinesFor(int count, int perLine) { return count / perLine + (count % perLine > 0 ? 1 : 0); }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns = 1;
  // Aims at a roughly square block: 5 children prefer 3 columns.
  int preferredColumns = CeilToInt(std::sqrt(static_cast<float>(n)));
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraint_count_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // 5 children in 2 rows give 2.5, so 3 columns. The 0.001 keeps an exact quotient from being
    // rounded up by float error. The setter holds the count at 1 or more, so the division is
    // defined.
    minColumns = preferredColumns = CeilToInt(static_cast<float>(n) / static_cast<float>(constraint_count_) - 0.001f);
  }
  const float pad = static_cast<float>(padding()->horizontal());
  const float step = cell_size_.x + spacing_.x;
  // Each column is counted with a gap, so the one after the last column is taken off again.
  SetLayoutInputForAxis(pad + step * static_cast<float>(minColumns) - spacing_.x,
                        pad + step * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = CeilToInt(static_cast<float>(n) / static_cast<float>(constraint_count_) - 0.001f);
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraint_count_;
  } else {
    // The width as it stands now: 300 with cells of 100 fits 3 columns, so 5 children need 2 rows.
    const float width = rectTransform().rect().width;
    const int columns = CellsFitting(width - static_cast<float>(padding()->horizontal()), cell_size_.x, spacing_.x);
    minRows = CeilToInt(static_cast<float>(n) / static_cast<float>(columns));
  }
  const float space = static_cast<float>(padding()->vertical()) + (cell_size_.y + spacing_.y) * static_cast<float>(minRows) -
                      spacing_.y;
  SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());
  if (axis == 0) {
    // The horizontal step gives the sizes only: a cell's place needs the row count, which needs
    // the heights.
    for (const Handle<RectTransform>& h : children) {
      if (!h) continue;
      const Vector2 up(0.0f, 1.0f);
      // Writes only what differs, so a grid that is already settled is left untouched.
      if (h->anchorMin() != up) h->SetAnchorMin(up);
      if (h->anchorMax() != up) h->SetAnchorMax(up);
      if (h->sizeDelta() != cell_size_) h->SetSizeDelta(cell_size_);
    }
    return;
  }
  // Needed before the clamps below, whose upper bound would be 0, under the lower bound of 1,
  // which std::clamp does not allow.
  if (n == 0) return;
  const Rect own = rectTransform().rect();
  const Vector2 size = own.size();
  int cellsX = 1;
  int cellsY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraint_count_;
    if (n > cellsX) cellsY = LinesFor(n, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraint_count_;
    if (n > cellsY) cellsX = LinesFor(n, cellsY);
  } else {
    cellsX = CellsFitting(size.x - static_cast<float>(padding()->horizontal()), cell_size_.x, spacing_.x);
    cellsY = CellsFitting(size.y - static_cast<float>(padding()->vertical()), cell_size_.y, spacing_.y);
  }
  // Splits the enum value into two bits: the remainder says right, the quotient says lower.
  // LowerRight = 3 gives 1 and 1.
  const int cornerX = static_cast<int>(start_corner_) % 2;
  const int cornerY = static_cast<int>(start_corner_) / 2;
  int perLine = 0;
  int usedX = 0;
  int usedY = 0;
  if (start_axis_ == Axis::Horizontal) {
    perLine = cellsX;
    usedX = std::clamp(cellsX, 1, n);
    // Only lines that hold cells count for the alignment: 5 cells in a 3 x 3 space use 2 rows, not
    // 3. With perLine at the int maximum LinesFor still gives 1, as it divides without adding
    // first.
    usedY = std::clamp(cellsY, 1, LinesFor(n, perLine));
  } else {
    perLine = cellsY;
    usedY = std::clamp(cellsY, 1, n);
    usedX = std::clamp(cellsX, 1, LinesFor(n, perLine));
  }
  const Vector2 required(static_cast<float>(usedX) * cell_size_.x + static_cast<float>(usedX - 1) * spacing_.x,
                         static_cast<float>(usedY) * cell_size_.y + static_cast<float>(usedY - 1) * spacing_.y);
  const Vector2 start(GetStartOffset(0, required.x, size.x), GetStartOffset(1, required.y, size.y));
  for (int i = 0; i < n; ++i) {
    const Handle<RectTransform>& h = children[static_cast<std::size_t>(i)];
    if (!h) continue;
    int x = start_axis_ == Axis::Horizontal ? i % perLine : i / perLine;
    int y = start_axis_ == Axis::Horizontal ? i / perLine : i % perLine;
    // Mirrors within the used block, not the whole space: from LowerRight, cell 0 of 5 in a 3 x 2
    // block goes to column 2, row 1.
    if (cornerX == 1) x = usedX - 1 - x;
    if (cornerY == 1) y = usedY - 1 - y;
    SetChildAlongAxis(*h, 0, start.x + (cell_size_.x + spacing_.x) * static_cast<float>(x), cell_size_.x, own);
    SetChildAlongAxis(*h, 1, start.y + (cell_size_.y + spacing_.y) * static_cast<float>(y), cell_size_.y, own);
  }
}

}  // namespace qz::engine
