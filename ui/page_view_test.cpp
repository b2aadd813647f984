// The paged banner driven as a user drives it: by its timer and by dragging through the input
// queue. Frames are 1/16 s, so the move to a page takes exactly four frames (4 x 1/16 x smooting 4
// = 1) and the 3-second cycle 48 more.
#include "ui/page_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "ui/page_view_test_support.h"
#include "ui/ui_lua_test_support.h"

namespace qz::ui::testing {
namespace {

using qz::engine::Engine;
using qz::engine::ObjectHandle;

// A power of two, so a float holds it exactly and adding up frames brings no rounding. The exact
// frame counts below depend on that.
constexpr float kDt = 1.0f / 16.0f;

// Records what the banner reports: page changes, the text of each fill and the handle of each
// filled page. The lists only grow, so a test clears them before the part it wants to check.
class PageViewTest : public UiScriptTest {
 protected:
  // Called by each test instead of a SetUp, so that a test can choose the marker setup or build a
  // second scene. The callbacks are in place before any SetBanner, so the first fills are recorded
  // too.
  void Build(bool markerGroupSet = true) {
    s = BannerScene::Build(markerGroupSet);
    s.banner->OnPageChanged = [this](int i) { changes.push_back(i); };
    s.banner->SetResetItemHandler([this](int i, const ObjectHandle& page) {
      filled.push_back(std::to_string(i) + ":" + (page ? page->name() : std::string("nil")));
      pages.push_back(page);
    });
  }
  static void Frame() { Engine::Get().Step(kDt); }
  // Frames until the banner shows `page` (its index changes to it), at most `limit`.
  int FramesUntilPage(int page, int limit = 200) {
    // Steps first and looks afterwards, so the result includes the frame in which the page
    // changed. A page already shown and staying gives 1, not 0; -1 means the limit ran out.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (s.banner->curPageIndex == page) return n;
    }
    return -1;
  }
  float Position() const { return s.scroll->horizontalNormalizedPosition(); }
  // Takes four frames, one for each input step, and the banner's timer can run in those without a
  // held drag. The height 540 is the middle of the view; x should stay within 760 to 1160 for the
  // press to land on it.
  void Drag(float fromX, float toX) {
    auto& in = Engine::Get().input();
    in.Press(fromX, 540);
    Frame();
    in.Move(fromX + (toX < fromX ? -15.0f : 15.0f), 540);  // past the drag threshold
    Frame();
    in.Move(toX, 540);
    Frame();
    in.Release(toX, 540);
    Frame();
  }

  BannerScene s;
  std::vector<int> changes;
  std::vector<std::string> filled;
  std::vector<ObjectHandle> pages;
};

TEST_F(PageViewTest, FourPagesAdvanceOnTheTimerWithTheirMarkers) {
  Build();
  // The timer starts at 0, so this frame already reports page 0. Clearing the list keeps that out
  // of the changes checked at the end.
  Frame();
  changes.clear();  // the banner's first frame, before any banner (see NoPagesYet)
  s.banner->SetBanner(4);
  EXPECT_EQ(filled, (std::vector<std::string>{"0:PageTemp(Clone)", "1:PageTemp(Clone)", "2:PageTemp(Clone)",
                                                "3:PageTemp(Clone)"}));
  EXPECT_EQ(s.banner->PageNormalizedPos, (std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3, 1.0f}));
  EXPECT_EQ(s.banner->curPageIndex, 0);
  EXPECT_EQ(s.Markers(), "1000");
  EXPECT_FLOAT_EQ(s.content->rect().width, 0) << "laid out in the canvas phase: the view had its first layout";
  // Page 0 settles in 4 frames, then 3 s (48 frames) pass; the advance comes in the next frame.
  // Later advances come 49 frames after the four frames of each move.
  int frames = 53;
  // The last step goes from page 3 back to page 0, which covers the wrap at the end of the row.
  const struct {
    int page;
    const char* markers;
  } steps[] = {{1, "0100"}, {2, "0010"}, {3, "0001"}, {0, "1000"}};
  for (const auto& step : steps) {
    EXPECT_EQ(FramesUntilPage(step.page), frames) << "to page " << step.page;
    EXPECT_FLOAT_EQ(s.content->rect().width, 1600);
    frames = 49;
    EXPECT_EQ(s.Markers(), step.markers) << "to page " << step.page;
    // Uses up the four frames of the move, which is why the next advance is counted as 48 + 1 = 49
    // and not 53.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_NEAR(Position(), s.banner->PageNormalizedPos[static_cast<std::size_t>(step.page)], 1e-4)
        << "the move to page " << step.page << " took four frames";
    EXPECT_FALSE(s.banner->needJumpPage);
  }
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_NEAR(s.content->anchoredPosition().x, 0, 1e-3);
}

TEST_F(PageViewTest, DraggingPastHalfAPageTurnsItAndLessSnapsBack) {
  Build();
  s.banner->SetBanner(3);
  // Lets the layout run and the four-frame move to page 0 finish, so that the drag starts from a
  // content at rest.
  for (int i = 0; i < 6; ++i) Frame();
  ASSERT_EQ(s.banner->curPageIndex, 0);
  changes.clear();

  // Three pages are 1200 pixels wide in a 400-pixel view, leaving 800 to scroll. A drag of 250
  // moves the position by about 0.31, the aim is about twice that, 0.6, and page 1 at 0.5 is
  // nearest.
  Drag(1100, 850);  // 250 pixels to the left: past half of the 400-pixel page
  EXPECT_FALSE(s.banner->mIsDrag);
  EXPECT_EQ(s.banner->curPageIndex, 1);
  EXPECT_EQ(s.Markers(), "010");
  // Ten frames are enough for the four-frame move and far below the 48 of a cycle, so the timer
  // cannot turn the page meanwhile.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(Position(), 0.5f, 2e-3) << "the content settles on page 1";
  EXPECT_NEAR(s.content->anchoredPosition().x, -400, 2);

  // 70 of 800 pixels is about 0.09: the position falls to about 0.41 and the aim to about 0.33,
  // still above the border at 0.25.
  Drag(850, 920);  // 70 pixels back to the right: aims short of halfway
  EXPECT_EQ(s.banner->curPageIndex, 1);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(Position(), 0.5f, 2e-3) << "and snaps back to it";

  Drag(1100, 700);  // another page to the left
  EXPECT_EQ(s.banner->curPageIndex, 2);
  EXPECT_EQ(s.Markers(), "001");
  // The drag that snapped back is missing from the list: returning to the same page is not
  // reported as a change.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(PageViewTest, TheTimerWaitsWhileADragIsHeld) {
  Build();
  s.banner->SetBanner(2);
  auto& in = Engine::Get().input();
  in.Press(960, 540);
  Frame();
  in.Move(940, 540);
  Frame();
  // An assertion that stops the test, since without a running drag the wait below would prove
  // nothing.
  ASSERT_TRUE(s.banner->mIsDrag);
  // 100 frames are 6.25 seconds, over twice the 3-second cycle.
  for (int i = 0; i < 100; ++i) Frame();  // longer than a cycle
  EXPECT_EQ(s.banner->curPageIndex, 0);
  in.Release(940, 540);
  Frame();
  EXPECT_FALSE(s.banner->mIsDrag);
  // One less than the usual 53, because the release frame already made the first of the four
  // steps: 3 + 48 + 1.
  EXPECT_EQ(FramesUntilPage(1), 52) << "the rest of the move, then a whole cycle";
}

// The marker template's toggle names the marker group, or leaves it to the banner's registering.
class PageViewMarkerTest : public PageViewTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each marker setup and expects the same from both: exactly one marker on, after
// filling, after a timer advance and after a direct jump.
TEST_P(PageViewMarkerTest, EveryMarkerSwitchesTheOthersOff) {
  Build(GetParam());
  s.banner->SetBanner(3);
  EXPECT_EQ(s.Markers(), "100");
  EXPECT_EQ(FramesUntilPage(1), 53);
  EXPECT_EQ(s.Markers(), "010");
  s.banner->SetPageTo(2);
  EXPECT_EQ(s.Markers(), "001");
  // One entry for each marker: the hidden template must not be in the group, and no marker may be
  // in it twice.
  EXPECT_EQ(s.markers->toggles().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(TemplateGroup, PageViewMarkerTest, ::testing::Bool());

TEST_F(PageViewTest, ASmallerBannerHidesPagesAndALargerOneReusesThem) {
  Build();
  s.banner->SetBanner(5);
  // A copy, because the handler keeps appending to pages with every later fill.
  const std::vector<ObjectHandle> first = pages;
  s.banner->SetBanner(3);
  EXPECT_FALSE(first[3]->activeSelf());
  EXPECT_FALSE(first[4]->activeSelf());
  EXPECT_FALSE(s.banner->mAllPageMarkers[3]->gameObject()->activeSelf());
  // Positions are spread over the three shown pages, not over the five that exist.
  EXPECT_EQ(s.banner->PageNormalizedPos, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  Frame();
  EXPECT_FLOAT_EQ(s.content->rect().width, 1200) << "hidden pages take no room";

  // Drops the eight handles recorded so far, so the comparison sees the last fill alone.
  pages.clear();
  s.banner->SetBanner(5);
  EXPECT_EQ(pages, first) << "the same five pages, in order";
  // The handler of this fixture only records and never activates a page, so page 3 is still hidden
  // after being filled again.
  EXPECT_FALSE(first[3]->activeSelf()) << "not shown again by the banner: the handler does that";
  EXPECT_EQ(s.banner->mAllPages.size(), 5u);
  EXPECT_EQ(s.content->childCount(), 5);
}

TEST_F(PageViewTest, OnePageStaysAtPositionZero) {
  Build();
  s.banner->SetBanner(1);
  // The usual index / (count - 1) would divide by zero with one page, so this case needs its own
  // result.
  EXPECT_EQ(s.banner->PageNormalizedPos, (std::vector<float>{0.0f}));
  changes.clear();
  // Page 5 cannot appear; the call simply runs the 53 frames up to and including the first timer
  // advance.
  EXPECT_EQ(FramesUntilPage(5, 53), -1);
  EXPECT_EQ(s.banner->curPageIndex, 0) << "the timer chose page 0 again";
  EXPECT_TRUE(changes.empty()) << "which is no change";
  // The advance has just happened, so the timer stands at a full cycle again even though the page
  // stayed the same.
  EXPECT_EQ(s.banner->mTimer, s.banner->mCycleTime);
  Drag(1100, 700);
  EXPECT_EQ(s.banner->curPageIndex, 0) << "a drag snaps back";
  s.banner->ActiveLoop(true);
  EXPECT_FALSE(s.banner->mIsLoop) << "one page never loops";
}

// The order matters, as each call starts from the cycle time the previous one left.
TEST_F(PageViewTest, CycleTimesIndicesAndTheirFallBacks) {
  Build();
  s.banner->SetBanner(3, 1.5f);
  EXPECT_EQ(s.banner->mCycleTime, 5.0f) << "below 3: the default";
  s.banner->ActiveLoop(true, 1.5f);
  EXPECT_EQ(s.banner->mCycleTime, 1.5f) << "ActiveLoop with a time takes it as it is";
  EXPECT_EQ(s.banner->mTimer, 1.5f);
  s.banner->ActiveLoop(true);
  EXPECT_EQ(s.banner->mCycleTime, 5.0f);
  // NaN compares false with everything, so a plain test for "below 3" would let it through.
  s.banner->SetBanner(3, std::nanf(""));
  EXPECT_EQ(s.banner->mCycleTime, 5.0f) << "not a number: the default";
  s.banner->SetBanner(3, 4.0f);
  EXPECT_EQ(s.banner->mCycleTime, 4.0f);
  // Without a time SetBanner keeps the current cycle of 4, whereas ActiveLoop(true) above went
  // back to the default of 5.
  s.banner->SetBanner(3);
  EXPECT_EQ(s.banner->mCycleTime, 4.0f);
  s.banner->ActiveLoop(false);
  EXPECT_FALSE(s.banner->mIsLoop);

  changes.clear();
  s.banner->SetPageTo(10);
  EXPECT_EQ(s.banner->curPageIndex, 2);
  EXPECT_NEAR(Position(), 1.0f, 1e-4) << "at once";
  s.banner->SetPageTo(2);
  // Negative indices are clamped to page 0, just as 10 was clamped to page 2.
  s.banner->SetPageTo(-1);
  EXPECT_EQ(s.banner->curPageIndex, 0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0})) << "the page already shown is no change";
  s.banner->SetBanner(0);
  EXPECT_EQ(s.banner->PageCount, 3) << "a count of 0 changes nothing";
}

TEST_F(PageViewTest, NoPagesYet) {
  Build();
  qz::engine::LogCapture log;
  s.banner->SetPageTo(0);  // nothing to show: nothing happens
  // -1 means no page has been chosen yet, which is why the first choice of page 0 counts as a
  // change.
  EXPECT_EQ(s.banner->curPageIndex, -1);
  Frame();
  EXPECT_EQ(changes, std::vector<int>{0}) << "the timer starts at 0: page 0 in the first frame";
  Frame();
  // The first frame chose page 0 and asked for a move; the second finds no position to move to,
  // logs this, and drops both the move and the looping.
  EXPECT_TRUE(log.Contains(qz::engine::LogType::Error, "PageNormalizedPos data is error,len = 0 idx = 0"));
  EXPECT_FALSE(s.banner->mIsLoop);
  EXPECT_FALSE(s.banner->needJumpPage);
  Drag(1100, 700);
  EXPECT_FALSE(s.banner->mIsDrag) << "drags are ignored before a banner";
  for (int i = 0; i < 100; ++i) Frame();
  // Still one error after more than 100 frames: with looping off and no move pending, nothing
  // tries again.
  EXPECT_EQ(log.Count(qz::engine::LogType::Error), 1u);
  s.banner->SetBanner(2);
  // After such a start, looping stays off until ActiveLoop(true) is called.
  EXPECT_FALSE(s.banner->mIsLoop) << "a banner does not switch looping on again";
}

TEST_F(PageViewTest, MissingTemplatesStopTheBuildWithAnError) {
  Build();
  s.banner->PageMarkerTemp = {};
  EXPECT_THROW(s.banner->SetBanner(2), std::runtime_error);
  EXPECT_TRUE(s.banner->mAllPages.empty()) << "a page without its marker is not kept";
  // A second scene with its marker template intact, so that only the missing page template can
  // cause the error.
  Build();
  s.banner->BannerPageTemp = {};
  EXPECT_THROW(s.banner->SetBanner(2), std::runtime_error);
}

TEST_F(PageViewTest, PagesUnderAScaledCanvasHaveScaleOne) {
  Build();
  s.canvas->SetScaleFactor(2);
  Frame();
  s.banner->SetBanner(2);
  for (const ObjectHandle& p : s.banner->mShowPages) {
    // A page that kept its world scale of 1 when put under the doubled canvas would get a local
    // scale of 0.5 and look half as large as its neighbours. Local 1 and world 2 show that it
    // follows the canvas.
    EXPECT_EQ(p->transform().localScale(), qz::engine::Vector3(1, 1, 1));
    EXPECT_EQ(p->transform().lossyScale(), qz::engine::Vector3(2, 2, 2));
  }
}

}  // namespace
}  // namespace qz::ui::testing
