// The paged banner as scripts use it: filling pages, page changes, jumps, loops, drag handlers
// called by the script itself, and the errors a script sees.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "ui/page_view_test_support.h"
#include "ui/ui_lua_test_support.h"

namespace qz::ui::testing {
namespace {

// Every test starts with a built scene, both callbacks installed and no pages yet. The script's
// variables are globals on purpose: later Run and Eval calls are separate chunks and could not see
// locals.
class PageViewLuaTest : public UiScriptTest {
 protected:
  void SetUp() override {
    UiScriptTest::SetUp();
    // The scene has to exist before the script below, which looks the banner up by its object
    // name.
    s = BannerScene::Build();
    Run(R"lua(
      banner = GameObject.Find("Banner"):GetComponent("PageView")
      filled, changed = {}, {}
      handler = function(i, page) filled[#filled + 1] = i .. ":" .. page.name end
      banner:SetResetItemHandler(handler)
      onChanged = function(i) changed[#changed + 1] = i end
      banner.OnPageChanged = onChanged
    )lua");
  }
  BannerScene s;
};

// No frame is stepped here, so every value read comes from the calls themselves and not from the
// timer or a gradual move.
TEST_F(PageViewLuaTest, FillsPagesAndJumps) {
  Run(R"lua(
    banner:SetBanner(3)
    count = banner.PageCount
    pos = banner.PageNormalizedPos
    cycle = banner.mCycleTime
    sameFn = banner.OnPageChanged == onChanged
    shown = #banner.mShowPages
    markers = #banner.mShowPageMarkers
    banner:SetPageTo(10)
    last = banner.curPageIndex
    at = banner.mScrollRect.horizontalNormalizedPosition
    banner:SetBanner(3, 1.5)
    fellBack = banner.mCycleTime
    banner:ActiveLoop(true, 1.5)
    given = banner.mCycleTime
    banner:ActiveLoop(false)
    looping = banner.mIsLoop
  )lua");
  // Six entries, because both SetBanner(3) calls fill pages 0 to 2; SetPageTo and ActiveLoop fill
  // none.
  EXPECT_EQ(Eval<std::string>("table.concat(filled, ',')"),
            "0:PageTemp(Clone),1:PageTemp(Clone),2:PageTemp(Clone),0:PageTemp(Clone),1:PageTemp(Clone),2:PageTemp(Clone)");
  EXPECT_EQ(Eval<int>("count"), 3);
  // Lua tables count from 1, so pos[2] is page 1, at 1 / (3 - 1) = 0.5.
  EXPECT_FLOAT_EQ(Eval<float>("pos[2]"), 0.5f);
  EXPECT_FLOAT_EQ(Eval<float>("cycle"), 3);
  // Reading the property must give back the very function that was assigned, not a new wrapper
  // around it.
  EXPECT_TRUE(Eval<bool>("sameFn"));
  EXPECT_EQ(Eval<int>("shown"), 3);
  EXPECT_EQ(Eval<int>("markers"), 3);
  // Index 10 is clamped to the last of three pages, 2, whose position is 2 / 2 = 1.
  EXPECT_EQ(Eval<int>("last"), 2);
  EXPECT_FLOAT_EQ(Eval<float>("at"), 1);
  EXPECT_FLOAT_EQ(Eval<float>("fellBack"), 5);
  EXPECT_FLOAT_EQ(Eval<float>("given"), 1.5f);
  EXPECT_FALSE(Eval<bool>("looping"));
  EXPECT_EQ(Eval<std::string>("table.concat(changed, ',')"), "0,2,0") << "SetBanner jumps back to page 0";
}

// The script sets the scroll position itself in place of a pointer. The aim is the end position
// plus the distance moved, and the nearest of 0, 0.5 and 1 wins, so the borders lie at 0.25 and
// 0.75. The last entry repeats the first pair with nil data and must give page 2 again.
TEST_F(PageViewLuaTest, DragHandlersCalledByTheScriptSnapToTheNearestPage) {
  Run(R"lua(
    banner:SetBanner(3)
    local e = PointerEventData(EventSystem.current)
    local view = banner.mScrollRect
    results = {}
    for _, c in ipairs({{0.5, 0.7}, {0.5, 0.6}, {0.5, 0.1}, {0.2, 0.0}, {0.9, 1.0}}) do
      view.horizontalNormalizedPosition = c[1]
      banner:OnBeginDrag(e)
      view.horizontalNormalizedPosition = c[2]
      banner:OnEndDrag(e)
      results[#results + 1] = banner.curPageIndex
    end
    -- The banner reads nothing of the data: nil does as well.
    view.horizontalNormalizedPosition = 0.5
    banner:OnBeginDrag(nil)
    frozen = banner.mIsDrag
    view.horizontalNormalizedPosition = 0.7
    banner:OnEndDrag(nil)
    results[#results + 1] = banner.curPageIndex
  )lua");
  // Read between the two handlers: beginning a drag marks the banner as dragged even without event
  // data.
  EXPECT_TRUE(Eval<bool>("frozen"));
  // 0.5 -> 0.7 aims at 0.9: page 2; -> 0.6 aims at 0.7: page 1; -> 0.1 aims at -0.3, clamped to 0;
  // 0.2 -> 0 aims at -0.2: page 0; 0.9 -> 1 aims at 1.1: page 2.
  EXPECT_EQ(Eval<std::string>("table.concat(results, ',')"), "2,1,0,0,2,2");
}

TEST_F(PageViewLuaTest, ErrorsReachTheScript) {
  Run("banner:SetBanner(2)");
  Run("banner.BannerPageTemp = nil");
  // Two pages exist already, so the missing template matters only when the third has to be made.
  EXPECT_NE(ErrorOf("banner:SetBanner(4)").find("PageView: no BannerPageTemp to make a page from"), std::string::npos);
  EXPECT_EQ(Eval<int>("#banner.mAllPages"), 2) << "the pages built before stay";
  Run("banner:SetResetItemHandler(function(i, page) error('bad page ' .. i) end)");
  // One page is reused here, so the template cleared above is not needed and the handler's own
  // error is the one that comes out.
  EXPECT_NE(ErrorOf("banner:SetBanner(1)").find("bad page 0"), std::string::npos);
  // With both callbacks cleared the same calls must pass quietly; index 1 is clamped to 0, the
  // only page.
  Run("banner:SetResetItemHandler(nil); banner:SetBanner(1); banner.OnPageChanged = nil; banner:SetPageTo(1)");
  EXPECT_EQ(Eval<int>("banner.curPageIndex"), 0);
}

}  // namespace
}  // namespace qz::ui::testing
