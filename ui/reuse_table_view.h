// ReuseTableView: a recycling list on the object of a scroll view. Only as many cells exist as
// fit into the view plus one; scrolling moves the cell that leaves one end to the other and has
// the data source refill it for its new index.
//
// The list is horizontal when the scroll view's horizontal flag is set, else vertical. The step
// between cells is the source's cell size plus `spacing` on the scroll axis. Cells are anchored
// and pivoted at their top left under the content and placed at
//   horizontal: (startPosX + step.x * i + padding.left, -padding.top)
//   vertical:   (startPosX + padding.left, -(step.y * i + padding.top))
// where startPosX = (content width - cell width) / 2 as the content was before the list first
// sized it (so a second reset places cells where the first did). The list never changes a cell's
// size and never activates a pooled cell itself (the source's reset shows it).
//
// Wake: finds the scroll view on its own object (an error line without one; the list then stays
// inert) and listens to its value changes; takes its content, anchors the content at the top
// (vertical flag set) or the left (not set), and takes the view size from the viewport's sizeDelta
// (the scroll view's own rectangle without a viewport) once. A content-size fitter on the content
// is set to the preferred size on the scroll axis and left unconstrained on the other; the list
// offers the content size it computes (until the first reset, the size the content had) as the
// content's preferred size there, so the fitter keeps what the list sized.
//
// ResetView: pool size n = ceil(view length / step) + 1, at most the cell count; then
// ResetCount(n): every pooled cell hidden, cells 0..n-1 refilled (or made, parented, attached),
// the content sized to max(step * count + padding, view) along the scroll axis, and the view moved
// to the start. A step that is not above 0 logs an error and resets nothing.
// Scroll notices move the pool cell by cell until it starts at the first visible index (or the
// data's end); they never create or destroy cells. Of a jump longer than the pool, only the last
// pool-length of steps refills cells (the earlier refills would be overwritten unseen), so a jump
// costs at most one refill per cell whatever the count.
//
// Counts outside 0..2^31-1 (a script source may give any 64-bit count) are taken as that range:
// a negative count shows nothing, a larger one the first 2^31-1 cells. A source whose CreateCell
// gives no cell ends the reset with std::runtime_error; a pooled cell that was destroyed is made
// anew at the next reset and passed over until then. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/i_table_view_delegate.h"

class ReuseTableView : public qz::engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  void ResetView();
  const std::shared_ptr<ITableViewDelegate>& DataSourceDelegate() const { return _DatasourceDeLegate; }
  // Stores the source and resets the view.
  void SetDataSourceDelegate(std::shared_ptr<ITableViewDelegate> source);

  // Internal steps, public for the tests.
  void ResetCount(int count);
  void OnViewScrolled(qz::engine::Vector2 value);
  int IndexByOffset(qz::engine::Vector2 v) const;
  // Each returns whether it moved a cell.
  bool ForwardOne();
  bool BackOne();
  void CleanAllCells() { _ViewItems.clear(); }

  bool horizontalList() const { return _ScrollRect && _ScrollRect->horizontal; }

  std::vector<qz::engine::ObjectHandle> _ViewItems;
  qz::engine::Handle<qz::engine::ScrollRect> _ScrollRect;
  qz::engine::Handle<qz::engine::RectTransform> _Content;
  float startPosX = 0.0f;
  int _IndexMin = 0;
  int _IndexMax = 0;
  std::shared_ptr<ITableViewDelegate> _DatasourceDeLegate;
  qz::engine::RectOffset padding;
  float spacing = 0.0f;
  qz::engine::Vector2 _ViewSize;
  qz::engine::Vector2 _CellSize;
  qz::engine::Vector2 _Offset;
  qz::engine::Vector2 _ScrollbleSize;

 private:
  int Axis() const { return horizontalList() ? 0 : 1; }
  // The source's count within 0..INT32_MAX.
  int Count() const;
  void Place(qz::engine::RectTransform& cell, int index, bool withZ) const;
  // The content, taken from the scroll view when unset; throws when there is none.
  qz::engine::RectTransform& Content();
  void OfferContentSize(qz::engine::Vector2 size);

  std::optional<float> unsized_content_width_;
};
