/*
 * Runs a paged banner on a scroll view. SetBanner picks or makes the pages and markers, computes
 * the scroll position of each page and jumps to the first. After that, Update drives everything:
 * it finishes a move that is under way, or else counts the timer down to the next one. A drag
 * suspends Update, and its end starts a move to the nearest page. The page index, needJumpPage and
 * the timer are the state these paths share.
 */
#include "ui/page_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/math/math_util.h"
#include "engine/scene_object.h"
#include "engine/time.h"

using namespace qz::engine;

// References already set are kept; only empty ones are looked up. The content must be known before
// its layout group is read. Clearing the lists makes the first SetBanner adopt pages that already
// lie in the content.
void PageView::Awake() {
  mScrollRect = GetComponent<ScrollRect>();
  if (mScrollRect) {
    if (!Viewport) Viewport = mScrollRect->viewport();
    if (!PagesContent) PagesContent = mScrollRect->content();
  }
  if (PagesContent) PagesContentLayout = PagesContent->sceneObject().GetComponent<HorizontalLayoutGroup>();
  Transform& own = gameObject()->transform();
  if (!PagesMarkerGroup) {
    if (Handle<Transform> root = own.Find("MarkersRoot")) PagesMarkerGroup = root->sceneObject().GetComponent<ToggleGroup>();
  }
  if (!BannerPageTemp) {
    if (Handle<Transform> t = own.Find("PageTemp")) BannerPageTemp = t->gameObject();
  }
  if (!PageMarkerTemp) {
    if (Handle<Transform> t = own.Find("PageMarkerTemp")) PageMarkerTemp = t->gameObject();
  }
  mAllPages.clear();
  mAllPageMarkers.clear();
}

// Written as t >= 3 so that a NaN, which fails every comparison, also falls back to the default.
float PageView::FallBack(float t) const { return t >= 3.0f ? t : mDefaultCycleTime; }

float PageView::Horizontal() const { return mScrollRect ? mScrollRect->horizontalNormalizedPosition() : 0.0f; }

void PageView::SetHorizontal(float v) {
  if (mScrollRect) mScrollRect->SetHorizontalNormalizedPosition(v);
}

void PageView::SetBanner(int pageCount) { SetBanner(pageCount, mCycleTime); }

void PageView::SetBanner(int pageCount, float time) {
  if (pageCount <= 0) return;
  // The time is checked before it is stored, so the cycle time kept for later moves is never below
  // 3 unless the default is.
  time = FallBack(time);
  mIsCanDrag = true;
  mCycleTime = time;
  PageCount = pageCount;
  mShowPages.assign(static_cast<std::size_t>(pageCount), ObjectHandle());
  mShowPageMarkers.emplace(static_cast<std::size_t>(pageCount));
  // Counted once before the loop, so pages made in the loop don't turn later indices into existing
  // ones. With 2 children and a count of 4, pages 0 and 1 are reused or adopted, 2 and 3 are made.
  const int made = PagesContent ? PagesContent->childCount() : 0;
  for (int index = 0; index < pageCount; ++index) {
    const auto i = static_cast<std::size_t>(index);
    ObjectHandle page;
    Handle<Toggle> marker;
    if (index < made && i < mAllPages.size()) {
      page = mAllPages[i];
      if (i < mAllPageMarkers.size()) marker = mAllPageMarkers[i];
    } else if (index < made) {
      // Laid out in the scene beforehand: adopted as they stand.
      page = PagesContent->GetChild(index)->gameObject();
      // The marker group may have fewer children than the content; such a page keeps an empty
      // marker handle, which SwitchMarkerOn passes over.
      if (PagesMarkerGroup && index < PagesMarkerGroup->gameObject()->childCount()) {
        marker = PagesMarkerGroup->gameObject()->GetChild(index)->GetComponent<Toggle>();
      }
      mAllPages.push_back(page);
      mAllPageMarkers.push_back(marker);
    } else {
      page = MakePage();
      marker = MakeMarker();
      mAllPages.push_back(page);
      mAllPageMarkers.push_back(marker);
    }
    mShowPages[i] = page;
    (*mShowPageMarkers)[i] = marker;
    OnResetItem(index, page);
  }
  for (int index = made - 1; index >= pageCount; --index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < mAllPages.size() && mAllPages[i]) mAllPages[i]->SetActive(false);
    if (i < mAllPageMarkers.size() && mAllPageMarkers[i]) mAllPageMarkers[i]->gameObject()->SetActive(false);
  }
  // The positions have to exist before the jump, because SetPageTo returns early while they are
  // empty.
  ComputePositions();
  SetPageTo(0);
}

// Both references are checked before Instantiate, so a failure leaves no stray copy in the scene.
// MakeMarker does the same.
ObjectHandle PageView::MakePage() {
  if (!BannerPageTemp) throw std::runtime_error("PageView: no BannerPageTemp to make a page from");
  if (!PagesContent) throw std::runtime_error("PageView: no PagesContent to put a page in");
  ObjectHandle page = Instantiate(BannerPageTemp);
  page->SetParent(PagesContent->gameObject());
  page->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
  page->SetActive(true);
  return page;
}

Handle<Toggle> PageView::MakeMarker() {
  if (!PageMarkerTemp) throw std::runtime_error("PageView: no PageMarkerTemp to make a marker from");
  if (!PagesMarkerGroup) throw std::runtime_error("PageView: no PagesMarkerGroup to put a marker in");
  ObjectHandle marker = Instantiate(PageMarkerTemp);
  marker->SetParent(PagesMarkerGroup->gameObject());
  marker->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
  marker->SetActive(true);
  Handle<Toggle> toggle = marker->GetComponent<Toggle>();
  if (toggle) {
    // Registered alone, a marker would not tell the group when it goes on (a toggle tells only its
    // own group), and two markers would show on at once.
    if (toggle->group() == nullptr) toggle->SetGroup(PagesMarkerGroup.Get());
    PagesMarkerGroup->RegisterToggle(*toggle);
  }
  return toggle;
}

// Three pages get 0, 0.5 and 1. A single page is handled apart, since PageCount - 1 would be a
// division by zero.
void PageView::ComputePositions() {
  PageNormalizedPos.clear();
  for (int i = 0; i < PageCount; ++i) {
    PageNormalizedPos.push_back(PageCount > 1 ? static_cast<float>(i) / static_cast<float>(PageCount - 1) : 0.0f);
  }
}

void PageView::OnResetItem(int index, const ObjectHandle& item) {
  if (ResetBannerItemHandler) ResetBannerItemHandler(index, item);
}

void PageView::SetPageTo(int index) {
  if (PageCount <= 0 || PageNormalizedPos.empty()) return;  // no banner yet: nothing to show
  index = std::clamp(index, 0, PageCount - 1);
  if (static_cast<std::size_t>(index) < PageNormalizedPos.size()) SetHorizontal(PageNormalizedPos[static_cast<std::size_t>(index)]);
  SetPageIndex(index);
  SwitchMarkerOn(index);
}

// The move is requested even when the index stays the same, so a short drag that ends nearest its
// own page still snaps back. The handler sees curPageIndex already updated, but runs before the
// marker is switched. It isn't called when a new banner starts on the page index already current.
void PageView::SetPageIndex(int index) {
  needJumpPage = true;
  if (index != curPageIndex) {
    curPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
  }
}

void PageView::SwitchMarkerOn(int index) {
  if (!mShowPageMarkers || index < 0 || static_cast<std::size_t>(index) >= mShowPageMarkers->size()) return;
  if (const Handle<Toggle>& marker = (*mShowPageMarkers)[static_cast<std::size_t>(index)]) marker->SetIsOn(true);
}

void PageView::MoveToPage(int index) {
  SetPageIndex(index);
  SwitchMarkerOn(index);
  // The blend factor grows with this time, so it must restart at 0 for the move to be gradual.
  moveToPageTime = 0.0f;
  mIsDrag = false;
}

void PageView::Update() {
  // While a finger holds the view, neither the blend nor the timer runs, so nothing pulls against
  // the drag.
  if (mIsDrag) return;
  const float dt = Time::deltaTime();
  if (needJumpPage) {
    if (curPageIndex < 0 || static_cast<std::size_t>(curPageIndex) >= PageNormalizedPos.size()) {
      Log::Error("PageNormalizedPos data is error,len = " + std::to_string(PageNormalizedPos.size()) +
                 " idx = " + std::to_string(curPageIndex));
      mIsLoop = false;
      needJumpPage = false;
      return;
    }
    moveToPageTime += dt;
    const float blend = moveToPageTime * smooting;
    // Each frame blends from the current position with a growing factor, so the move isn't linear.
    // With smooting 4 it lasts 0.25 s: from 0 towards 0.5 in frames of 0.05 s, the factors 0.2 and
    // 0.4 give 0.1 and then 0.26.
    SetHorizontal(math::Lerp(Horizontal(), PageNormalizedPos[static_cast<std::size_t>(curPageIndex)], blend));
    if (blend >= 1.0f) {
      needJumpPage = false;
      // The timer stands still during a move, so a page is shown for a full cycle counted from its
      // arrival.
      mTimer = mCycleTime;
    }
    return;
  }
  if (!mIsLoop) return;
  mTimer -= dt;
  if (mTimer < 0.0f) {
    const int next = curPageIndex + 1 >= PageCount ? 0 : curPageIndex + 1;
    MoveToPage(next);
    mTimer = mCycleTime;
  }
}

void PageView::OnBeginDrag(PointerEventData& /*e*/) {
  if (!mIsCanDrag) return;
  mIsDrag = true;
  startDragHorizontal = Horizontal();
}

void PageView::OnEndDrag(PointerEventData& /*e*/) {
  if (!mIsCanDrag) return;
  const float p = Horizontal();
  // The drag distance is added once more, so a short swipe can turn the page. With three pages, a
  // drag from 0.5 to 0.7 at sensitivity 1 aims at 0.9 and picks page 2; 0.7 by itself would be
  // nearest to page 1.
  const float target = math::Clamp(p + (p - startDragHorizontal) * sensitivity, 0.0f, 1.0f);
  int nearest = 0;
  float best = 0.0f;
  for (std::size_t i = 0; i < PageNormalizedPos.size(); ++i) {
    const float d = std::fabs(PageNormalizedPos[i] - target);
    if (i == 0 || d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  MoveToPage(nearest);
}

void PageView::ActiveLoop(bool isLoop) { ActiveLoop(isLoop, FallBack(mCycleTime)); }

// Turning the loop off doesn't stop a move under way, as Update handles that first. The time is
// taken as given here; only the overload without a time applies the fall-back.
void PageView::ActiveLoop(bool isLoop, float cycleTime) {
  if (!isLoop) {
    mIsLoop = false;
    return;
  }
  // PageCount is read at the time of the call, so looping can be switched on only after SetBanner
  // has set more than one page.
  mIsLoop = PageCount > 1;
  if (mIsLoop) {
    mCycleTime = cycleTime;
    mTimer = cycleTime;
  }
}
