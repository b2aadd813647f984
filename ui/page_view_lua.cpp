// Scripts build paged banners: banner:SetBanner(n [, seconds]), banner:SetResetItemHandler(fn)
// (fn(index, page)), banner:SetPageTo(i), banner:ActiveLoop(on [, seconds]), banner.OnPageChanged.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>
#include <vector>

#include "binding/registry.h"
#include "engine/ui/pointer_event_data.h"
#include "ui/page_view.h"
#include "ui/ui_lua.h"

namespace {

using qz::engine::Handle;
using qz::engine::ObjectHandle;

// A reference a script may also clear with nil.
template <class H>
auto Ref(H PageView::*member) {
  // Returns the setter half of a property. Nil arrives as an empty optional, and value_or(H())
  // turns it into an empty handle, so banner.BannerPageTemp = nil clears the reference instead of
  // raising an argument error.
  return [member](PageView& p, std::optional<H> v) { p.*member = v.value_or(H()); };
}
// The reading half that pairs with Ref. The lambda's return type is a plain value, so a script
// receives a copy of the handle and not a reference into the PageView.
template <class H>
auto Get(H PageView::*member) {
  return [member](const PageView& p) { return p.*member; };
}

}  // namespace

// Property with a getter and setter is used where a script must be able to assign nil; Field binds
// a member directly. mShowPageMarkers has a getter only, so scripts can read that list but cannot
// replace it.
void RegisterPageViewLua(qz::lua::Registry& r) {
  using P = PageView;
  using qz::lua::overloads;
  using qz::engine::PointerEventData;
  // The lambdas spell out the calls with and without a time, so overloads can choose by the
  // arguments given. For handlers, nil becomes an empty optional and then an empty function, which
  // is how a script removes one.
  r.Class<P, qz::engine::Component>("PageView")
      .Method("SetBanner", overloads([](P& p, int n) { p.SetBanner(n); }, [](P& p, int n, float t) { p.SetBanner(n, t); }))
      .Method("SetResetItemHandler",
              [](P& p, std::optional<P::ResetItemHandler> fun) { p.SetResetItemHandler(fun.value_or(nullptr)); })
      .Method("OnResetItem", [](P& p, int index, std::optional<ObjectHandle> item) { p.OnResetItem(index, item.value_or(ObjectHandle())); })
      .Method("SetPageTo", &P::SetPageTo)
      // The banner reads nothing of the event data, so a script may pass nil.
      .Method("OnBeginDrag", [](P& p, std::optional<PointerEventData*> e) {
        // Stands in when the script passes nil. It has to be a named local because the handler is
        // given an object, not a pointer, and it must last until the call returns.
        PointerEventData none;
        p.OnBeginDrag(e && *e ? **e : none);
      })
      .Method("OnEndDrag", [](P& p, std::optional<PointerEventData*> e) {
        // Built anew here, so nothing in the event data links the end of a drag to its beginning.
        PointerEventData none;
        p.OnEndDrag(e && *e ? **e : none);
      })
      .Method("ActiveLoop", overloads([](P& p, bool on) { p.ActiveLoop(on); },
                                      [](P& p, bool on, float t) { p.ActiveLoop(on, t); }))
      .Property("OnPageChanged", [](const P& p) { return p.OnPageChanged; },
                [](P& p, std::optional<std::function<void(int)>> f) { p.OnPageChanged = f.value_or(nullptr); })
      .Property("ResetBannerItemHandler", [](const P& p) { return p.ResetBannerItemHandler; },
                [](P& p, std::optional<P::ResetItemHandler> f) { p.ResetBannerItemHandler = f.value_or(nullptr); })
      .Property("mScrollRect", Get(&P::mScrollRect), Ref(&P::mScrollRect))
      .Property("Viewport", Get(&P::Viewport), Ref(&P::Viewport))
      .Property("PagesContent", Get(&P::PagesContent), Ref(&P::PagesContent))
      .Property("PagesContentLayout", Get(&P::PagesContentLayout), Ref(&P::PagesContentLayout))
      .Property("BannerPageTemp", Get(&P::BannerPageTemp), Ref(&P::BannerPageTemp))
      .Property("PageMarkerTemp", Get(&P::PageMarkerTemp), Ref(&P::PageMarkerTemp))
      .Property("PagesMarkerGroup", Get(&P::PagesMarkerGroup), Ref(&P::PagesMarkerGroup))
      .Property("ToggleList", Get(&P::ToggleList), Ref(&P::ToggleList))
      .Field("PageNormalizedPos", &P::PageNormalizedPos)
      .Field("mAllPages", &P::mAllPages)
      .Field("mShowPages", &P::mShowPages)
      .Field("mAllPageMarkers", &P::mAllPageMarkers)
      .Property("mShowPageMarkers", [](const P& p) { return p.mShowPageMarkers; })
      .Field("mDefaultCycleTime", &P::mDefaultCycleTime)
      .Field("mIsLoop", &P::mIsLoop)
      .Field("mIsDrag", &P::mIsDrag)
      .Field("mIsCanDrag", &P::mIsCanDrag)
      .Field("needJumpPage", &P::needJumpPage)
      .Field("smooting", &P::smooting)
      .Field("sensitivity", &P::sensitivity)
      .Field("moveToPageTime", &P::moveToPageTime)
      .Field("startDragHorizontal", &P::startDragHorizontal)
      .Field("mCycleTime", &P::mCycleTime)
      .Field("mTimer", &P::mTimer)
      .Field("curPageIndex", &P::curPageIndex)
      .Field("PageCount", &P::PageCount);
}
