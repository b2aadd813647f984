// The recycling list on a scroll view, dragged through the input queue as a finger drags it.
#include "ui/reuse_table_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_classes.h"
#include "engine/ui/ui_test_support.h"
#include "ui/reuse_content_size.h"
#include "ui/ui_components.h"

namespace {

using qz::engine::Canvas;
using qz::engine::ContentSizeFitter;
using qz::engine::Engine;
using qz::engine::EventSystem;
using qz::engine::Handle;
using qz::engine::Image;
using qz::engine::Input;
using qz::engine::LogCapture;
using qz::engine::LogType;
using qz::engine::ObjectHandle;
using qz::engine::RectTransform;
using qz::engine::ScrollRect;
using qz::engine::Vector2;

// Build's scroll view is centred here, so a press at this point lands on the list.
constexpr float kCx = 960.0f;
constexpr float kCy = 540.0f;

// A data source that makes plain cells and remembers which index each cell shows.
class RecordingSource : public ITableViewDelegate {
 public:
  std::int64_t count = 100;
  Vector2 size{300, 100};
  bool createNothing = false;
  int created = 0;
  // Counts first fills as well, since CreateCell ends in ResetCell: after a first reset with six
  // cells both created and resets are 6.
  int resets = 0;
  int attached = 0;
  // Entries are never removed, so a destroyed cell's address stays as a key; Shown looks up live,
  // active cells alone.
  std::map<const void*, int> shows;  // cell -> index

  std::int64_t CellCount() override { return count; }
  Vector2 CellSize() override { return size; }
  ObjectHandle CreateCell(int idx) override {
    if (createNothing) return {};
    ObjectHandle cell = Engine::Get().CreateObject("cell" + std::to_string(created++));
    RectTransform::Ensure(*cell).SetSizeDelta(size);
    return ResetCell(cell, idx);
  }
  ObjectHandle ResetCell(ObjectHandle go, int idx) override {
    ++resets;
    // Recycling hands over a destroyed cell's handle too, as the test that destroys one relies on;
    // resets counts such a call all the same.
    if (go) {
      // ResetCount hides the whole pool first, so a cell shows again only because the source
      // activates it.
      go->SetActive(true);
      shows[go.Get()] = idx;
    }
    return go;
  }
  void OnAttachParent(ObjectHandle, int) override { ++attached; }
};

class ReuseTableViewTest : public qz::engine::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterUiComponents();
    Engine::Get().CreateObject("EventSystem")->AddComponent<EventSystem>();
    canvas_ = &NewRect("Canvas");
    canvas_->gameObject()->AddComponent<Canvas>();
  }

  static Input& In() { return Engine::Get().input(); }

  // A scroll view at the screen's centre with a viewport of `view` (fixed anchors) and the list.
  // Vertical unless `horizontal`.
  void Build(Vector2 view = {400, 450}, bool horizontal = false, float spacing = 10, bool fitter = false) {
    // A test may call this again; the members then point at the new objects, so it destroys the
    // old scroll object first.
    scroll_ = &NewRect("Scroll", canvas_);
    scroll_->SetSizeDelta(view);
    scroll_->gameObject()->AddComponent<Image>();
    viewport_ = &NewRect("Viewport", scroll_);
    viewport_->SetSizeDelta(view);
    content_ = &NewRect("Content", viewport_);
    // In a horizontal list this 300 is the width startPosX is worked out from.
    content_->SetSizeDelta(horizontal ? Vector2{300, view.y} : Vector2{view.x, 100});
    if (fitter) fitter_ = content_->gameObject()->AddComponent<ContentSizeFitter>();
    sr_ = scroll_->gameObject()->AddComponent<ScrollRect>();
    sr_->SetContent(Handle<RectTransform>::From(content_));
    sr_->SetViewport(Handle<RectTransform>::From(viewport_));
    sr_->horizontal = horizontal;
    sr_->vertical = !horizontal;
    // Awake runs inside AddComponent, so the content, viewport and direction have to be set by
    // now. Padding and spacing may follow, as they are first read by a reset.
    list_ = scroll_->gameObject()->AddComponent<ReuseTableView>();
    list_->padding = {5, 7, 20, 30};
    list_->spacing = spacing;
  }
  void Assign() { list_->SetDataSourceDelegate(source_); }

  // The indexes the active cells show, in pool order.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (const ObjectHandle& c : list_->_ViewItems) {
      // at() throws for an active cell the source never filled, which fails the test.
      if (c && c->activeSelf()) out.push_back(source_->shows.at(c.Get()));
    }
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    // An upper end below the lower one gives an empty list: Range(0, -1) stands for an empty pool.
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
  // Every active cell sits where its index belongs.
  void ExpectPlaced() const {
    for (const ObjectHandle& c : list_->_ViewItems) {
      if (!c || !c->activeSelf()) continue;
      const int i = source_->shows.at(c.Get());
      const Vector2 p = c->GetComponent<RectTransform>()->anchoredPosition();
      if (list_->horizontalList()) {
        // 310 is the default cell width 300 plus spacing 10, so this check fits only tests that
        // keep those two.
        EXPECT_FLOAT_EQ(p.x, list_->startPosX + 310.0f * static_cast<float>(i) + 5) << i;
        EXPECT_FLOAT_EQ(p.y, -20) << i;
      } else {
        EXPECT_FLOAT_EQ(p.x, list_->startPosX + 5) << i;
        // Down is negative: index 3 belongs at -(330 + 20) = -350.
        EXPECT_FLOAT_EQ(p.y, -(110.0f * static_cast<float>(i) + 20)) << i;
      }
    }
  }
  // Presses at the centre and drags up by `dy` (after the 10-pixel threshold) in `steps` frames.
  void DragUp(float dy, int steps) {
    // Leaves the finger down, so a test can look at the list in mid-drag; the caller releases.
    In().Press(kCx, kCy);
    Frame();
    // This move only passes the threshold and scrolls nothing, so the content moves by dy alone.
    float y = kCy + 10;
    In().Move(kCx, y);
    Frame();
    for (int i = 0; i < steps; ++i) {
      y += dy / static_cast<float>(steps);
      In().Move(kCx, y);
      Frame();
    }
  }

  RectTransform* canvas_ = nullptr;
  RectTransform* scroll_ = nullptr;
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  Handle<ScrollRect> sr_;
  Handle<ReuseTableView> list_;
  Handle<ContentSizeFitter> fitter_;
  std::shared_ptr<RecordingSource> source_ = std::make_shared<RecordingSource>();
  LogCapture capture_;
};

TEST_F(ReuseTableViewTest, WakeAnchorsTheContentAndTakesTheViewSize) {
  Build();
  EXPECT_EQ(list_->_ScrollRect.Get(), sr_.Get());
  EXPECT_EQ(list_->_Content.Get(), content_);
  EXPECT_EQ(list_->_ViewSize, (Vector2{400, 450}));
  EXPECT_FLOAT_EQ(content_->anchorMin().y, 1);
  EXPECT_FLOAT_EQ(content_->anchorMax().y, 1);
  EXPECT_FLOAT_EQ(content_->pivot().y, 1);
  EXPECT_FLOAT_EQ(content_->anchorMin().x, 0.5f) << "x untouched";
}

TEST_F(ReuseTableViewTest, PoolSizeContentSizeAndPlacementOnReset) {
  struct Case {
    const char* what;
    Vector2 view;
    std::int64_t count;
    int pool;
    float contentHeight;
  };
  // Step 110 (100 + spacing 10); padding top 20 + bottom 30.
  const Case cases[] = {
      {"100 items in a 450 view: ceil(450/110) + 1", {400, 450}, 100, 6, 100 * 110 + 50},
      {"fewer items than fit", {400, 450}, 3, 3, 450},
      {"no items: the content keeps the view's size", {400, 450}, 0, 0, 450},
      {"a viewport of size delta 0: one cell", {400, 0}, 100, 1, 100 * 110 + 50},
      {"a negative count shows nothing", {400, 450}, -5, 0, 450},
  };
  for (const Case& c : cases) {
    // Each case builds its own scene. On the first pass there is nothing to destroy yet and the
    // handle is empty.
    Engine::Get().DestroyImmediate(scroll_ ? scroll_->gameObject() : ObjectHandle());
    source_ = std::make_shared<RecordingSource>();
    source_->count = c.count;
    Build(c.view);
    Assign();
    EXPECT_EQ(list_->_ViewItems.size(), static_cast<std::size_t>(c.pool)) << c.what;
    EXPECT_EQ(source_->created, c.pool) << c.what;
    EXPECT_EQ(Shown(), Range(0, c.pool - 1)) << c.what;
    // With 3 items the cells and padding need 380, so the view's 450 wins; with 100 it is 11050.
    EXPECT_FLOAT_EQ(content_->rect().height, c.contentHeight) << c.what;
    EXPECT_EQ(list_->_CellSize, (Vector2{300, 110})) << c.what;
    ExpectPlaced();
    // Content no longer than the view leaves nothing to scroll, and the position then reads 0 even
    // though the reset set 1.
    EXPECT_NEAR(sr_->verticalNormalizedPosition(), c.contentHeight > 450 ? 1.0f : 0.0f, 1e-5) << c.what;
  }
}

TEST_F(ReuseTableViewTest, DraggingRecyclesTheCellsAndKeepsTheirCount) {
  Build();
  // With inertia the content would glide on after the release and the totals below would not hold.
  sr_->inertia = false;
  Assign();
  Frame();
  ASSERT_EQ(source_->created, 6);
  struct Step {
    float dy;
    std::vector<int> shown;
  };
  // The first visible index is floor(scrolled / 110).
  const Step steps[] = {{100, Range(0, 5)}, {230, Range(3, 8)}, {-120, Range(1, 6)}, {1000, Range(11, 16)}};
  float total = 0;
  // The totals run 100, 330, 210 and 1210, which floor to first indexes 0, 3, 1 and 11.
  for (const Step& s : steps) {
    DragUp(s.dy, 4);
    total += s.dy;
    In().Release();
    Frame();
    EXPECT_NEAR(content_->anchoredPosition().y, total, 1e-2);
    EXPECT_EQ(Shown(), s.shown) << "after dragging to " << total;
    ExpectPlaced();
    EXPECT_EQ(list_->_ViewItems.size(), 6u);
    EXPECT_EQ(source_->created, 6) << "scrolling never makes cells";
    // OnAttachParent is called by ResetCount alone, not when a cell is recycled.
    EXPECT_EQ(source_->attached, 6);
  }
}

TEST_F(ReuseTableViewTest, AFlingAndTheElasticEndStayWithinTheData) {
  source_->count = 20;  // content 20 x 110 + 50 = 2250, scrollable 1800
  Build();
  Assign();
  Frame();
  DragUp(3000, 10);  // far past the end: the elastic view stretches
  // The end position of 1800 already asks for index 16, but 20 - 1 - 5 = 14 steps are the most the
  // pool can take from its start.
  EXPECT_EQ(Shown(), Range(14, 19)) << "the pool ends at the last item";
  In().Release();
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, 1800, 1e-2) << "sprung back to the end";
  EXPECT_EQ(Shown(), Range(14, 19));
  ExpectPlaced();
  EXPECT_EQ(source_->created, 6);
}

TEST_F(ReuseTableViewTest, AJumpRecyclesCellByCellAndBack) {
  Build();
  Assign();
  Frame();
  // The first reset already counted six fills, so later ones are measured from here.
  const int before = source_->resets;
  sr_->SetVerticalNormalizedPosition(0.5f);  // scrolled (11050 - 450) / 2 = 5300: first index 48
  Frame();
  // The pool skips 42 of the 48 steps by turning, then refills its six cells for 48 to 53.
  EXPECT_EQ(list_->_IndexMin, 48);
  EXPECT_EQ(Shown(), Range(48, 53));
  EXPECT_EQ(source_->resets - before, 6) << "each cell refilled once, for the index it shows";
  // 10600 is the scrollable length, so this is 5300 - 330 = 4970, and 4970 / 110 floors to 45.
  sr_->SetVerticalNormalizedPosition(0.5f + 330.0f / 10600.0f);  // three steps back
  Frame();
  EXPECT_EQ(Shown(), Range(45, 50));
  EXPECT_EQ(source_->resets - before, 9) << "a short move steps cell by cell";
  sr_->SetVerticalNormalizedPosition(1);
  Frame();
  EXPECT_EQ(Shown(), Range(0, 5));
  // Going back 45 steps skips 39 and refills six cells, on top of the nine before.
  EXPECT_EQ(source_->resets - before, 15);
  ExpectPlaced();
}

TEST_F(ReuseTableViewTest, AHorizontalListPlacesEveryCellOnTheTopPaddingAndKeepsItsPlaceOnAReset) {
  Build({700, 400}, true);
  Assign();
  Frame();
  EXPECT_FLOAT_EQ(content_->anchorMin().x, 0) << "anchored at the left";
  EXPECT_FLOAT_EQ(list_->startPosX, -5) << "(content width 300 - step 310) / 2";
  EXPECT_EQ(list_->_ViewItems.size(), 4u) << "ceil(700 / 310) + 1";
  EXPECT_FLOAT_EQ(content_->rect().width, 100 * 310 + 12);
  ExpectPlaced();
  // 0.3 of the 30312 that scroll is 9093.6, which floors to index 29.
  sr_->SetHorizontalNormalizedPosition(0.3f);
  Frame();
  ExpectPlaced();
  // A second reset reads the content as the list sized it; cells stay where the first put them.
  list_->ResetView();
  EXPECT_FLOAT_EQ(list_->startPosX, -5);
  EXPECT_EQ(Shown(), Range(0, 3));
  ExpectPlaced();
}

TEST_F(ReuseTableViewTest, ASecondResetReusesThePoolAndHidesTheRest) {
  Build();
  Assign();
  // The list isn't told of the change; it takes effect with ResetView.
  source_->count = 2;
  list_->ResetView();
  EXPECT_EQ(source_->created, 6);
  EXPECT_EQ(Shown(), Range(0, 1));
  EXPECT_EQ(list_->_ViewItems.size(), 6u) << "surplus cells wait hidden in the pool";
  source_->count = 50;
  list_->ResetView();
  // The four hidden cells still hold their slots, so they are refilled, not made.
  EXPECT_EQ(source_->created, 6);
  EXPECT_EQ(Shown(), Range(0, 5));
}

TEST_F(ReuseTableViewTest, CountsOfAnySizeNeverMakeMoreCellsThanFit) {
  Build();
  source_->count = std::int64_t{5'000'000'000};
  Assign();
  EXPECT_EQ(source_->created, 6);
  EXPECT_TRUE(capture_.Contains(LogType::Warning, "CellCount 5000000000 is taken as 2147483647"));
  sr_->SetVerticalNormalizedPosition(0);  // the far end
  Frame();
  EXPECT_EQ(source_->created, 6);
  EXPECT_GT(list_->_IndexMax, 2'000'000'000) << "near the far end (float positions are coarse there)";
  EXPECT_LE(list_->_IndexMax, std::numeric_limits<int>::max() - 1);
  // Only the number of cells is checked: offsets reach about 2.4e11, where floats lie 16384 apart,
  // or some 149 cells, so exact indexes can't be expected.
  EXPECT_EQ(Shown().size(), 6u);
  EXPECT_EQ(list_->_ViewItems.size(), 6u);
  // Count() takes -1 as 0, so OnViewScrolled gets a first index of -1 and returns before touching
  // the pool.
  source_->count = -1;  // the data went away under the list: scrolling does nothing
  sr_->SetVerticalNormalizedPosition(1);
  Frame();
  EXPECT_EQ(source_->created, 6);
}

TEST_F(ReuseTableViewTest, FaultsOfTheSourceAndTheSceneAreClear) {
  Build();
  source_->createNothing = true;
  // Caught by hand because the exact text matters: it has to name the index that failed.
  try {
    Assign();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ReuseTableView/ResetCount: the data source's CreateCell(0) gave no cell");
  }
  source_->createNothing = false;
  source_->size = {300, -10};  // step 0 with the spacing
  list_->ResetView();
  EXPECT_TRUE(capture_.Contains(LogType::Error, "ReuseTableView/ResetView Error:the cell step"));
  // CreateCell(0) failed before anything entered the pool, and the refused step returned before
  // ResetCount.
  EXPECT_TRUE(list_->_ViewItems.empty());

  // A list without a scroll view logs at wake and refuses a source with a clear error.
  ObjectHandle bare = Engine::Get().CreateObject("Bare");
  auto lonely = bare->AddComponent<ReuseTableView>();
  EXPECT_TRUE(capture_.Contains(LogType::Error, "ReuseTableView: no ScrollRect on Bare"));
  // The source is stored before the reset throws, so the scroll call below gets past the null
  // check and ends at the empty pool.
  EXPECT_THROW(lonely->SetDataSourceDelegate(source_), std::runtime_error);
  lonely->OnViewScrolled({0, 0.5f});  // nothing to do, nothing breaks
}

TEST_F(ReuseTableViewTest, ADestroyedCellIsMadeAnewAtTheNextReset) {
  Build();
  Assign();
  // Its handle stays in the pool, and the jump and the reset both come across it.
  Engine::Get().DestroyImmediate(list_->_ViewItems[2]);
  sr_->SetVerticalNormalizedPosition(0.5f);
  Frame();  // recycling passes over the destroyed one
  list_->ResetView();
  EXPECT_EQ(source_->created, 7);
  EXPECT_EQ(Shown(), Range(0, 5));
  ExpectPlaced();
}

TEST_F(ReuseTableViewTest, AFitterOnTheContentKeepsTheSizeTheListGives) {
  Build({400, 450}, false, 10, true);
  EXPECT_EQ(fitter_->horizontalFit(), ContentSizeFitter::FitMode::Unconstrained);
  EXPECT_EQ(fitter_->verticalFit(), ContentSizeFitter::FitMode::PreferredSize);
  Assign();
  // If the list offered no size, a layout pass in these frames could undo what the reset set.
  for (int i = 0; i < 3; ++i) Frame();  // layout passes
  EXPECT_FLOAT_EQ(content_->rect().height, 100 * 110 + 50);
  EXPECT_FLOAT_EQ(content_->rect().width, 400) << "the other axis is left alone";
  EXPECT_TRUE(content_->gameObject()->GetComponent<ReuseContentSize>());
  sr_->SetVerticalNormalizedPosition(0.5f);
  Frame();
  EXPECT_EQ(Shown(), Range(48, 53));
  // Without a fitter the list adds nothing to the content.
  Engine::Get().DestroyImmediate(scroll_->gameObject());
  Build();
  Assign();
  Frame();
  EXPECT_FALSE(content_->gameObject()->GetComponent<ReuseContentSize>());
  EXPECT_FLOAT_EQ(content_->rect().height, 100 * 110 + 50);
}

TEST_F(ReuseTableViewTest, AFitterLeavesAHorizontalContentItsWidthUntilTheFirstReset) {
  Build({700, 400}, true, 10, true);
  EXPECT_EQ(fitter_->horizontalFit(), ContentSizeFitter::FitMode::PreferredSize);
  EXPECT_EQ(fitter_->verticalFit(), ContentSizeFitter::FitMode::Unconstrained);
  // Frames run before a source is set, with the fitter already on PreferredSize; the size offered
  // in Awake holds the width.
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(content_->rect().width, 300) << "not shrunk to 0 before the list has data";
  Assign();
  // Had the width dropped to 0, this would be (0 - 310) / 2 = -155.
  EXPECT_FLOAT_EQ(list_->startPosX, -5);
  Frame();
  EXPECT_FLOAT_EQ(content_->rect().width, 100 * 310 + 12);
  ExpectPlaced();
}

TEST_F(ReuseTableViewTest, DestroyedListStopsListening) {
  Build();
  Assign();
  const std::size_t listeners = sr_->onValueChanged()->listenerCount();
  // Destroys the component alone, so the scroll view lives on and can still send notices.
  Engine::Get().DestroyImmediate(Handle<qz::engine::Object>::From(list_.Get()));
  EXPECT_EQ(sr_->onValueChanged()->listenerCount(), listeners - 1);
  // Sends a notice after the list is gone; a listener left behind would be called here.
  sr_->SetVerticalNormalizedPosition(0.5f);
  Frame();
}

}  // namespace

namespace {

TEST_F(ReuseTableViewTest, AScenePlacesTheListWithItsPaddingAndSpacing) {
  Engine::Get().LoadScene(R"js({"objects": [
      {"name": "UI", "components": [{"type": "Canvas"}]},
      {"name": "List", "parent": "UI", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [400, 450]}},
          {"type": "ScrollRect", "fields": {"content": "UI/List/View/Content:RectTransform",
                                            "viewport": "UI/List/View:RectTransform", "horizontal": false,
                                            "movementType": "Clamped"}},
          {"type": "ReuseTableView", "fields": {"padding": {"left": 5, "right": 7, "top": 20, "bottom": 30},
                                                "spacing": 10}}]},
      {"name": "View", "parent": "List", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 450]}}]},
      {"name": "Content", "parent": "View", "components": [{"type": "RectTransform"}]}]})js",
                          "scene.json");
  ObjectHandle list = Engine::Get().FindPath("UI/List");
  ASSERT_TRUE(list);
  // Build isn't used here, so the members Assign and ExpectPlaced rely on are filled by hand.
  list_ = list->GetComponent<ReuseTableView>();
  sr_ = list->GetComponent<ScrollRect>();
  EXPECT_EQ(sr_->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_EQ(list_->padding, (qz::engine::RectOffset{5, 7, 20, 30}));
  EXPECT_FLOAT_EQ(list_->spacing, 10);
  EXPECT_EQ(list_->_ViewSize, (Vector2{400, 450}));
  // No reset has run yet, so a content found here was set in Awake: the scene's paths were
  // resolved before the list woke.
  content_ = list_->_Content.Get();
  ASSERT_NE(content_, nullptr);
  Assign();
  EXPECT_EQ(list_->_ViewItems.size(), 6u);
  ExpectPlaced();
}

}  // namespace
