/*
 * Shows a long list with a small pool of cells that are refilled for new indexes as the view
 * scrolls. Awake takes the scroll view, its content and the view length; setting a source then
 * runs ResetView, which works out the pool size, and ResetCount, which fills the pool and sizes
 * the content. From then on scroll notices reach OnViewScrolled, which turns the offset into a
 * first index and moves the pool there through ForwardOne and BackOne. These steps share
 * _ViewItems, _IndexMin and _IndexMax, which have to move together, and _CellSize, which ResetView
 * must set before ResetCount can place cells.
 */
#include "ui/reuse_table_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/content_size_fitter.h"
#include "ui/reuse_content_size.h"

using qz::engine::ContentSizeFitter;
using qz::engine::Handle;
using qz::engine::Log;
using qz::engine::ObjectHandle;
using qz::engine::RectTransform;
using qz::engine::ScrollRect;
using qz::engine::Vector2;
using qz::engine::Vector3;

namespace {

constexpr int kMaxCount = std::numeric_limits<int>::max();

// The scroll view's value-changed listener; a list that is gone is passed over.
struct ScrollListener {
  Handle<ReuseTableView> view;
  void operator()(Vector2 value) const {
    if (view) view->OnViewScrolled(value);
  }
};

// A float index made an int without overflow (NaN gives 0).
int ToIndex(float v) {
  if (!(v == v)) return 0;
  // As a float 2147483647 becomes 2147483648, which no int holds, so equality has to be caught
  // too. The next float below, 2147483520, converts as it is.
  if (v >= static_cast<float>(kMaxCount)) return kMaxCount;
  if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

void ReuseTableView::Awake() {
  _ScrollRect = GetComponent<ScrollRect>();
  if (!_ScrollRect) {
    Log::Error("ReuseTableView: no ScrollRect on " + gameObject()->name());
    return;
  }
  _ScrollRect->onValueChanged()->AddListener(ScrollListener{Handle<ReuseTableView>::From(this)});
  _Content = _ScrollRect->content();
  const bool horizontal = _ScrollRect->horizontal;
  if (_Content) {
    if (auto fitter = _Content->gameObject()->GetComponent<ContentSizeFitter>()) {
      using Fit = ContentSizeFitter::FitMode;
      fitter->SetHorizontalFit(horizontal ? Fit::PreferredSize : Fit::Unconstrained);
      fitter->SetVerticalFit(horizontal ? Fit::Unconstrained : Fit::PreferredSize);
      // Until the first reset the content keeps the size it was given.
      OfferContentSize(_Content->rect().size());
    }
  }
  const RectTransform& view = _ScrollRect->viewRect();
  _ViewSize = view.sizeDelta();
  if (_Content) {
    Vector2 aMin = _Content->anchorMin(), aMax = _Content->anchorMax(), pivot = _Content->pivot();
    if (_ScrollRect->vertical) {
      aMin.y = aMax.y = pivot.y = 1.0f;
    } else {
      aMin.x = aMax.x = pivot.x = 0.0f;
    }
    _Content->SetAnchorMin(aMin);
    _Content->SetAnchorMax(aMax);
    _Content->SetPivot(pivot);
  }
}

void ReuseTableView::OnDestroy() {
  if (!_ScrollRect) return;
  const ReuseTableView* self = this;
  _ScrollRect->onValueChanged()->RemoveListenerIf([self](const ScrollRect::ScrollRectEvent::Listener& l) {
    // Listeners of another type give a null target and stay subscribed; this list's own goes, and
    // so does one whose list is already gone.
    const ScrollListener* s = l.target<ScrollListener>();
    return s != nullptr && (!s->view || s->view.Get() == self);
  });
}

// The source is stored before the reset, so it stays set when the reset throws. With a null one
// the reset returns at once and shown cells stay as they are.
void ReuseTableView::SetDataSourceDelegate(std::shared_ptr<ITableViewDelegate> source) {
  _DatasourceDeLegate = std::move(source);
  ResetView();
}

int ReuseTableView::Count() const {
  const std::int64_t n = _DatasourceDeLegate->CellCount();
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, kMaxCount));
}

RectTransform& ReuseTableView::Content() {
  if (!_Content && _ScrollRect) _Content = _ScrollRect->content();
  if (!_Content) throw std::runtime_error("ReuseTableView on " + gameObject()->name() + ": the scroll view has no content");
  return *_Content;
}

void ReuseTableView::ResetView() {
  if (!_DatasourceDeLegate) return;
  if (!_ScrollRect) throw std::runtime_error("ReuseTableView on " + gameObject()->name() + " has no ScrollRect");
  const int axis = Axis();
  Vector2 step = _DatasourceDeLegate->CellSize();
  step[axis] += spacing;
  // Despite the name this holds the step, not the cell: a 300 x 100 cell with spacing 10 in a
  // vertical list gives (300, 110). It is stored before the check below, so a refused step stays
  // here and IndexByOffset has to guard against it.
  _CellSize = step;
  const float ratio = _ViewSize[axis] / step[axis];
  // Written as a negated test so that a NaN step is refused too. The bound on the ceiling keeps
  // the cast and the + 1 below within int.
  if (!(step[axis] > 0.0f) || !std::isfinite(ratio) || std::ceil(ratio) >= static_cast<float>(kMaxCount)) {
    Log::Error("ReuseTableView/ResetView Error:the cell step " + std::to_string(step[axis]) +
               " along the scroll axis leaves no pool size for a view of " + std::to_string(_ViewSize[axis]));
    return;
  }
  // 450 / 110 = 4.09 gives 5, and one more makes 6: scrolled by 105, the view spans 105 to 555 and
  // touches cells 0 to 5.
  int n = static_cast<int>(std::ceil(ratio)) + 1;
  if (n < 1) return;
  const std::int64_t raw = _DatasourceDeLegate->CellCount();
  if (raw < 0 || raw > kMaxCount) {
    Log::Warning("ReuseTableView/ResetView: CellCount " + std::to_string(raw) + " is taken as " +
                 std::to_string(std::clamp<std::int64_t>(raw, 0, kMaxCount)));
  }
  n = std::min(n, Count());
  ResetCount(n);
}

void ReuseTableView::Place(RectTransform& cell, int index, bool withZ) const {
  const float i = static_cast<float>(index);
  Vector2 p = horizontalList()
                  ? Vector2{startPosX + _CellSize.x * i + static_cast<float>(padding.left), -static_cast<float>(padding.top)}
                  : Vector2{startPosX + static_cast<float>(padding.left), -(_CellSize.y * i + static_cast<float>(padding.top))};
  if (withZ) {
    cell.SetAnchoredPosition3D({p.x, p.y, 0.0f});
  } else {
    cell.SetAnchoredPosition(p);
  }
}

void ReuseTableView::OfferContentSize(Vector2 size) {
  RectTransform& content = *_Content;
  if (!content.gameObject()->GetComponent<ContentSizeFitter>()) return;
  auto offer = content.gameObject()->GetComponent<ReuseContentSize>();
  if (!offer) offer = content.gameObject()->AddComponent<ReuseContentSize>();
  offer->axis = Axis();
  offer->size = size[Axis()];
}

void ReuseTableView::ResetCount(int count) {
  if (!_DatasourceDeLegate) return;
  for (const ObjectHandle& cell : _ViewItems) {
    if (cell) cell->SetActive(false);
  }
  _IndexMin = 0;
  _IndexMax = count - 1;
  const float total = static_cast<float>(Count());
  const Vector2 size = _CellSize * total + Vector2{static_cast<float>(padding.left + padding.right),
                                                   static_cast<float>(padding.top + padding.bottom)};
  RectTransform& content = Content();
  const bool horizontal = horizontalList();
  if (horizontal) {
    // Taken once, since the list itself changes this width. With 300 at first the start is (300 -
    // 310) / 2 = -5; read again after 100 cells made it 31012, it would be 15351.
    if (!unsized_content_width_) unsized_content_width_ = content.rect().width;
    startPosX = (*unsized_content_width_ - _CellSize.x) * 0.5f;
  } else {
    startPosX = (content.rect().width - _CellSize.x) * 0.5f;
  }
  Vector2 sized = content.rect().size();
  if (horizontal) {
    sized.x = std::max(size.x, _ViewSize.x);
    _ScrollbleSize = {size.x - _ViewSize.x, 0.0f};
    OfferContentSize(sized);
    content.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sized.x);
  } else {
    sized.y = std::max(size.y, _ViewSize.y);
    // Not clamped like the size: 3 cells give 380 - 450 = -70. OnViewScrolled then gets an offset
    // of 0 or less for positions from 0 to 1 and stays at index 0.
    _ScrollbleSize = {0.0f, size.y - _ViewSize.y};
    OfferContentSize(sized);
    content.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sized.y);
  }
  for (int idx = 0; idx < count; ++idx) {
    const auto slot = static_cast<std::size_t>(idx);
    ObjectHandle cell;
    if (slot < _ViewItems.size() && _ViewItems[slot]) {
      cell = _ViewItems[slot];
      _DatasourceDeLegate->ResetCell(cell, idx);
    } else {
      cell = _DatasourceDeLegate->CreateCell(idx);
      if (!cell) {
        throw std::runtime_error("ReuseTableView/ResetCount: the data source's CreateCell(" + std::to_string(idx) +
                                 ") gave no cell");
      }
      cell->SetParent(content.gameObject());
      RectTransform& rect = RectTransform::Ensure(*cell);
      rect.SetAnchorMin({0, 1});
      rect.SetAnchorMax({0, 1});
      rect.SetPivot({0, 1});
      if (slot < _ViewItems.size()) {
        _ViewItems[slot] = cell;  // in place of one that was destroyed
      } else {
        _ViewItems.push_back(cell);
      }
    }
    if (!cell) continue;  // destroyed by the source's reset
    cell->transform().SetAsLastSibling();
    _DatasourceDeLegate->OnAttachParent(cell, idx);
    if (cell) Place(RectTransform::Ensure(*cell), idx, false);
  }
  if (horizontal) {
    _ScrollRect->SetHorizontalNormalizedPosition(0.0f);
  } else {
    _ScrollRect->SetVerticalNormalizedPosition(1.0f);
  }
}

int ReuseTableView::IndexByOffset(Vector2 v) const {
  const int axis = Axis();
  if (!(_CellSize[axis] > 0.0f)) return 0;
  return horizontalList() ? ToIndex(std::floor(std::fabs(v.x) / _CellSize.x)) : ToIndex(std::floor(v.y / _CellSize.y));
}

void ReuseTableView::OnViewScrolled(Vector2 value) {
  if (!_DatasourceDeLegate) return;
  // The vertical position is 1 at the top, hence the flip. With 10600 to scroll, 0.5 gives 5300,
  // and 5300 / 110 floors to index 48.
  _Offset = {_ScrollbleSize.x * value.x, (1.0f - value.y) * _ScrollbleSize.y};
  const int total = Count();
  int first = std::max(0, IndexByOffset(_Offset));
  if (first >= total) first = total - 1;
  if (first < 0) return;
  if (_ViewItems.size() <= 1) return;
  // A step past the data's ends is refused, so the pool moves at most to them. Of a jump longer
  // than the pool only the last pool-length of steps shows: the earlier ones would refill cells
  // that are refilled again before anyone sees them, so they only turn the pool.
  const auto pool = static_cast<std::int64_t>(_ViewItems.size());
  std::int64_t steps = 0;
  if (first > _IndexMin) {
    // With 20 items and the pool at 0 to 5, a first index of 16 asks for 16 steps but gets 20 - 1
    // - 5 = 14. If the count has dropped since, the second term is negative and pulls the pool
    // back: at 10 to 15 with 12 items left and a first index of 11 it is -4, ending at 6 to 11.
    steps = std::min<std::int64_t>(static_cast<std::int64_t>(first) - _IndexMin,
                                   static_cast<std::int64_t>(total) - 1 - _IndexMax);
  } else if (first < _IndexMin) {
    steps = -std::min<std::int64_t>(static_cast<std::int64_t>(_IndexMin) - first, _IndexMin);
  }
  // From 0 to 48 with a pool of 6, 42 steps are skipped and 6 refill. From 45 back to 0 it is -39;
  // the remainder is -3 in C++, so the pool size is added to give a left turn of 3.
  const std::int64_t skip = steps > pool ? steps - pool : (steps < -pool ? steps + pool : 0);
  if (skip != 0) {
    const auto turn = static_cast<std::ptrdiff_t>(((skip % pool) + pool) % pool);
    std::rotate(_ViewItems.begin(), _ViewItems.begin() + turn, _ViewItems.end());
    _IndexMin += static_cast<int>(skip);
    _IndexMax += static_cast<int>(skip);
    steps -= skip;
  }
  for (; steps > 0 && ForwardOne(); --steps) {
  }
  for (; steps < 0 && BackOne(); ++steps) {
  }
}

bool ReuseTableView::ForwardOne() {
  if (!_DatasourceDeLegate || _ViewItems.size() <= 1 || _IndexMax >= Count() - 1) return false;
  ObjectHandle cell = _ViewItems.front();
  _ViewItems.erase(_ViewItems.begin());
  _ViewItems.push_back(cell);
  ++_IndexMin;
  ++_IndexMax;
  // The indexes are already moved, so _IndexMax is the new one. A destroyed cell's handle is
  // passed on as well, so a source has to cope with it.
  _DatasourceDeLegate->ResetCell(cell, _IndexMax);
  if (cell) Place(RectTransform::Ensure(*cell), _IndexMax, true);
  return true;
}

bool ReuseTableView::BackOne() {
  if (!_DatasourceDeLegate || _ViewItems.size() <= 1 || _IndexMin <= 0) return false;
  ObjectHandle cell = _ViewItems.back();
  _ViewItems.pop_back();
  _ViewItems.insert(_ViewItems.begin(), cell);
  --_IndexMin;
  --_IndexMax;
  _DatasourceDeLegate->ResetCell(cell, _IndexMin);
  if (cell) Place(RectTransform::Ensure(*cell), _IndexMin, true);
  return true;
}
