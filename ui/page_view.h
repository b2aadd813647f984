// PageView: turns a horizontal scroll view into a paged banner.
//
// Put it on the scroll view's object, whose content lays its pages out side by side (a horizontal
// layout group), each page as wide as the viewport. A script says how many pages there are
// (SetBanner); the banner makes or reuses that many pages and as many markers (toggles of one
// toggle group), hands each page to the script's handler to fill, snaps to the nearest page when a
// drag ends, and advances one page at a time on a timer (scaled frame time). Page i sits at the
// horizontal normalized position i / (PageCount - 1) (0 for a single page).
//
// Wake: mScrollRect = the ScrollRect on the same object; unset Viewport and PagesContent come from
// it, PagesContentLayout is the content's HorizontalLayoutGroup; unset PagesMarkerGroup,
// BannerPageTemp and PageMarkerTemp come from the children "MarkersRoot" (its ToggleGroup),
// "PageTemp" and "PageMarkerTemp".
//
// SetBanner(count [, time]): nothing for a count of 0 or less; a time below 3 (or not a number)
// becomes mDefaultCycleTime. Page i is the page made or adopted earlier at i when there is one,
// else the content's child i laid out in the scene beforehand (with the marker group's child i's
// toggle as its marker), else a new copy of BannerPageTemp (parented to the content, scale 1,
// activated) with a new copy of PageMarkerTemp (parented to the marker group, scale 1,
// activated; its toggle registered with PagesMarkerGroup) as its marker. Each page is handed to
// the handler (OnResetItem) as it is chosen. Pages and markers of an earlier, larger banner beyond
// the count are deactivated; reused ones are not activated again (the handler shows a page).
// Then the positions are computed and the banner jumps to page 0 (SetPageTo(0)).
// A missing template or marker group is an error (std::runtime_error, a Lua error for scripts)
// at the first page or marker that needs it; what was built before stays.
//
// A marker toggle that has no group of its own is given PagesMarkerGroup: registering alone would
// not let the group switch the other markers off when it is switched on (a toggle tells only its
// own group), and the banner relies on one marker being on.
//
// SetPageTo(i): i clamped into the pages; the scroll view jumps there at once; the page index is
// set (OnPageChanged on a change) and its marker switched on; the animated move that this starts
// only finishes and restarts the cycle timer. Without pages it does nothing.
//
// Per frame (Update): while dragging nothing; while a move is under way the position blends from
// where it is towards the page's, by clamp01(moveToPageTime x smooting) of the way, until that
// factor reaches 1 (the move ends, mTimer = mCycleTime); a page index outside the positions logs
// "PageNormalizedPos data is error,len = {count} idx = {index}" and stops looping and the move;
// otherwise while looping the timer counts down and, below 0, moves to the next page (0 after
// the last).
// Drags (the scroll view and the banner both hear them, in component order) are handled once a
// banner was set: begin remembers the position, end aims at position + (position - start) x
// sensitivity (clamped to 0..1) and moves to the nearest page (the lower index on a tie).
//
// ActiveLoop(on [, cycleTime]): off stops the timer; on loops only with more than one page, with
// the given time, or with mCycleTime after the fall-back to mDefaultCycleTime below 3.
//
// Main-thread only.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

class PageView : public qz::engine::Component, public qz::engine::IBeginDragHandler, public qz::engine::IEndDragHandler {
 public:
  using ResetItemHandler = std::function<void(int, qz::engine::ObjectHandle)>;

  void Awake() override;
  void Update() override;

  void SetBanner(int pageCount);
  void SetBanner(int pageCount, float time);
  void SetResetItemHandler(ResetItemHandler fun) { ResetBannerItemHandler = std::move(fun); }
  void OnResetItem(int index, const qz::engine::ObjectHandle& item);
  void SetPageTo(int index);
  void OnBeginDrag(qz::engine::PointerEventData& e) override;
  void OnEndDrag(qz::engine::PointerEventData& e) override;
  void ActiveLoop(bool isLoop);
  void ActiveLoop(bool isLoop, float cycleTime);

  // The fields, named as in the scene and for scripts.
  qz::engine::Handle<qz::engine::ScrollRect> mScrollRect;
  qz::engine::Handle<qz::engine::RectTransform> Viewport;
  qz::engine::Handle<qz::engine::RectTransform> PagesContent;
  qz::engine::Handle<qz::engine::HorizontalLayoutGroup> PagesContentLayout;
  std::vector<float> PageNormalizedPos;
  qz::engine::ObjectHandle BannerPageTemp;
  qz::engine::ObjectHandle PageMarkerTemp;
  qz::engine::Handle<qz::engine::ToggleGroup> PagesMarkerGroup;
  float mDefaultCycleTime = 5.0f;
  std::vector<qz::engine::ObjectHandle> mAllPages;
  std::vector<qz::engine::ObjectHandle> mShowPages;
  std::vector<qz::engine::Handle<qz::engine::Toggle>> mAllPageMarkers;
  // Empty until the first banner (the engine's "no array yet").
  std::optional<std::vector<qz::engine::Handle<qz::engine::Toggle>>> mShowPageMarkers;
  bool mIsLoop = true;
  bool mIsDrag = false;
  bool mIsCanDrag = false;
  std::function<void(int)> OnPageChanged;
  qz::engine::Handle<qz::engine::Transform> ToggleList;
  bool needJumpPage = false;
  float smooting = 4.0f;
  float sensitivity = 1.0f;
  float moveToPageTime = 0.0f;
  float startDragHorizontal = 0.0f;
  float mCycleTime = 3.0f;
  float mTimer = 0.0f;
  int curPageIndex = -1;
  int PageCount = 0;
  ResetItemHandler ResetBannerItemHandler;

 private:
  float Horizontal() const;
  void SetHorizontal(float v);
  void SetPageIndex(int index);
  void SwitchMarkerOn(int index);
  void MoveToPage(int index);
  void ComputePositions();
  qz::engine::ObjectHandle MakePage();
  qz::engine::Handle<qz::engine::Toggle> MakeMarker();
  // A cycle time below 3 (or not a number) is mDefaultCycleTime.
  float FallBack(float t) const;
};
