// The scroll view driven through the input queue, as a finger drives it.
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

using Movement = ScrollRect::MovementType;

constexpr float kDt = 1.0f / 60.0f;
// The view is 400 x 400 at the screen's centre (960, 540): pixels and view units agree.
constexpr float kCx = 960.0f;
constexpr float kCy = 540.0f;

// Counts its rebuilds, and when they happened relative to late updates.
class CountingGraphic : public Graphic {
 public:
  int rebuilds = 0;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override {
    ++rebuilds;
    Graphic::OnPopulateMesh(vh);
  }
};

// Reads a counter in its late update (it sits on an object made after the scroll view).
class LateReader : public Component {
 public:
  const int* source = nullptr;
  std::vector<int> seen;
  void LateUpdate() override { seen.push_back(*source); }
};

class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::Get().CreateObject("EventSystem")->AddComponent<EventSystem>();
    canvas_ = &NewRect("Canvas");
    canvas_->gameObject()->AddComponent<Canvas>();
    scroll_ = &NewRect("Scroll", canvas_);
    scroll_->SetSizeDelta({400, 400});
    scroll_->gameObject()->AddComponent<Image>();  // what the pointer hits
    viewport_ = &NewRect("Viewport", scroll_);
    viewport_->SetSizeDelta({400, 400});
    content_ = &NewRect("Content", viewport_);
    content_->SetAnchorMin({0.5f, 1});
    content_->SetAnchorMax({0.5f, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetSizeDelta({400, 1000});
    content_->SetAnchoredPosition({0, 0});
    sr_ = scroll_->gameObject()->AddComponent<ScrollRect>();
    sr_->SetContent(Handle<RectTransform>::From(content_));
    sr_->SetViewport(Handle<RectTransform>::From(viewport_));
    sr_->horizontal = false;
    sr_->onValueChanged()->AddListener([this](Vector2 v) { notices_.push_back(v); });
  }

  static Input& In() { return Engine::Get().input(); }
  float Y() const { return content_->anchoredPosition().y; }
  // Press at the centre and move up past the drag threshold: the drag has begun, the content
  // has not moved yet.
  void BeginDrag() {
    In().Press(kCx, kCy);
    Frame();
    In().Move(kCx, kCy + 10);
    Frame();
    ASSERT_TRUE(sr_->dragging());
    pointer_y_ = kCy + 10;
  }
  // Moves the pointer by dy in `steps` frames.
  void DragBy(float dy, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      pointer_y_ += dy / static_cast<float>(steps);
      In().Move(kCx, pointer_y_);
      Frame();
    }
  }
  void Release() {
    In().Release();
    Frame();
  }

  RectTransform* canvas_ = nullptr;
  RectTransform* scroll_ = nullptr;
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  Handle<ScrollRect> sr_;
  std::vector<Vector2> notices_;
  float pointer_y_ = 0;
};

TEST_F(ScrollRectTest, DefaultsAreTheEngineOnes) {
  ScrollRect fresh;
  EXPECT_TRUE(fresh.horizontal);
  EXPECT_TRUE(fresh.vertical);
  EXPECT_EQ(fresh.movementType, Movement::Elastic);
  EXPECT_FLOAT_EQ(fresh.elasticity, 0.1f);
  EXPECT_TRUE(fresh.inertia);
  EXPECT_FLOAT_EQ(fresh.decelerationRate, 0.135f);
  EXPECT_FLOAT_EQ(fresh.scrollSensitivity, 1.0f);
}

TEST_F(ScrollRectTest, DragMovesTheContentByThePointerFromWhereTheDragBegan) {
  Frame();
  BeginDrag();
  EXPECT_FLOAT_EQ(Y(), 0) << "the threshold's ten pixels are not scrolled";
  DragBy(150, 3);
  EXPECT_NEAR(Y(), 150, 1e-3);
  EXPECT_NEAR(sr_->verticalNormalizedPosition(), 1 - 150.0f / 600.0f, 1e-5);
  DragBy(-50);
  EXPECT_NEAR(Y(), 100, 1e-3);
  EXPECT_FLOAT_EQ(content_->anchoredPosition().x, 0) << "the horizontal axis is off";
}

TEST_F(ScrollRectTest, DragPastTheTopByMovementType) {
  // Dragging the content 100 down from the top: elastic gives way by the rubber band,
  // (1 - 1 / (100 * 0.55 / 400 + 1)) * 400, clamped not at all, unrestricted fully.
  const float rubber = (1.0f - 1.0f / (100.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
  struct Case {
    Movement type;
    float expected;
  };
  const Case cases[] = {{Movement::Elastic, -rubber}, {Movement::Clamped, 0}, {Movement::Unrestricted, -100}};
  for (const Case& c : cases) {
    content_->SetAnchoredPosition({0, 0});
    sr_->StopMovement();  // the last case's spring
    sr_->movementType = c.type;
    Frame();
    BeginDrag();
    DragBy(-100, 4);
    EXPECT_NEAR(Y(), c.expected, 1e-2) << static_cast<int>(c.type);
    Release();
  }
}

TEST_F(ScrollRectTest, FlingKeepsGoingAndSlowsByTheDecelerationRate) {
  content_->SetSizeDelta({400, 3000});  // long enough to coast to rest before the end
  Frame();
  BeginDrag();
  DragBy(200, 10);  // 20 pixels a frame: 1200 units per second
  const Vector2 atRelease = sr_->velocity();
  EXPECT_GT(atRelease.y, 600) << "the velocity follows the drag";
  EXPECT_FLOAT_EQ(atRelease.x, 0);
  const float released = Y();
  Release();
  // The release frame already coasts: v * 0.135^dt, and the content moves by v * dt.
  float expectedV = atRelease.y * std::pow(0.135f, kDt);
  EXPECT_NEAR(sr_->velocity().y, expectedV, 1e-2);
  EXPECT_NEAR(Y(), released + expectedV * kDt, 1e-2);
  float last = Y();
  for (int i = 0; i < 59; ++i) {
    Frame();
    expectedV *= std::pow(0.135f, kDt);
    EXPECT_GT(Y(), last) << "still moving at frame " << i;
    last = Y();
  }
  EXPECT_NEAR(sr_->velocity().y, atRelease.y * 0.135f, 0.05f * atRelease.y) << "after one second";
  // It comes to rest once slower than 1 unit per second.
  for (int i = 0; i < 600 && sr_->velocity().y != 0; ++i) Frame();
  EXPECT_FLOAT_EQ(sr_->velocity().y, 0);
  const float rest = Y();
  Frame();
  EXPECT_FLOAT_EQ(Y(), rest);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsAtRelease) {
  sr_->inertia = false;
  Frame();
  BeginDrag();
  DragBy(200, 10);
  Release();
  const float rest = Y();
  Frame();
  EXPECT_FLOAT_EQ(Y(), rest);
  EXPECT_FLOAT_EQ(sr_->velocity().y, 0);
}

TEST_F(ScrollRectTest, ElasticReturnSpringsBackWithoutOvershoot) {
  Frame();
  BeginDrag();
  DragBy(-100, 4);
  const float stretched = Y();
  ASSERT_LT(stretched, -40);
  Release();  // the drag's downward speed carries the content a little further first
  Frame();
  float last = Y();
  EXPECT_GT(last, stretched - 10);
  for (int i = 0; i < 180; ++i) {
    Frame();
    EXPECT_GE(Y(), last - 1e-4) << "frame " << i;
    EXPECT_LE(Y(), 1e-3) << "no overshoot past the top";
    last = Y();
  }
  EXPECT_NEAR(Y(), 0, 1e-2);
  EXPECT_FLOAT_EQ(sr_->velocity().y, 0);
  // A flung content past the bottom comes back to the bottom edge (content y 600).
  BeginDrag();
  DragBy(800, 8);
  Release();
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(Y(), 600, 1e-2);
}

TEST_F(ScrollRectTest, ClampedFlingStopsAtTheEnd) {
  sr_->movementType = Movement::Clamped;
  Frame();
  BeginDrag();
  DragBy(580, 10);
  Release();
  for (int i = 0; i < 120; ++i) {
    Frame();
    EXPECT_LE(Y(), 600 + 1e-3);
  }
  EXPECT_NEAR(Y(), 600, 1e-3);
  EXPECT_FLOAT_EQ(sr_->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ValueChangedComesFromTheLateUpdateOnlyOnAChange) {
  Frame();
  Frame();
  EXPECT_TRUE(notices_.empty()) << "the first frames change nothing";
  content_->SetAnchoredPosition({0, 300});
  EXPECT_TRUE(notices_.empty()) << "not at the move itself";
  Frame();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NEAR(notices_[0].y, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(notices_[0].x, 0) << "an axis with content no wider than the view";
  Frame();
  EXPECT_EQ(notices_.size(), 1u);
  content_->SetSizeDelta({400, 1300});  // the bounds change, the position does not
  Frame();
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_NEAR(notices_[1].y, 1 - 300.0f / 900.0f, 1e-5);
}

TEST_F(ScrollRectTest, SettingTheNormalizedPosition) {
  Frame();
  sr_->SetVelocity({5, 50});
  sr_->SetVerticalNormalizedPosition(1 - 0.005f / 600.0f);  // 0.005 units: below the tolerance
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_FLOAT_EQ(sr_->velocity().y, 50) << "no move, velocity kept";
  sr_->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Y(), 450, 1e-3);
  EXPECT_FLOAT_EQ(sr_->velocity().y, 0);
  EXPECT_FLOAT_EQ(sr_->velocity().x, 5) << "only the axis set loses its velocity";
  EXPECT_NEAR(sr_->verticalNormalizedPosition(), 0.25f, 1e-5);
  sr_->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(Y(), 300, 1e-3);
  EXPECT_TRUE(notices_.empty());
  Frame();
  EXPECT_EQ(notices_.size(), 1u) << "the set is heard at the late update";
}

TEST_F(ScrollRectTest, ShortContentReadsZeroOrOneFromItsBounds) {
  // Content 200 high in a 400 view, placed by its pivot; the position is 1 only when the view's
  // lower edge lies beyond the content's (as grown to the view's height around the pivot).
  struct Case {
    float pivotY;
    float y;
    float expected;
  };
  const Case cases[] = {{1, 0, 0}, {1, -10, 1}, {0, 0, 0}, {0, -1000, 1}, {0.5f, -199, 0}, {0.5f, -201, 1}};
  content_->SetSizeDelta({400, 200});
  for (const Case& c : cases) {
    content_->SetPivot({0.5f, c.pivotY});
    content_->SetAnchoredPosition({0, c.y});
    EXPECT_FLOAT_EQ(sr_->verticalNormalizedPosition(), c.expected) << c.pivotY << " " << c.y;
  }
}

TEST_F(ScrollRectTest, ScrollMovesTheContentOnItsAxes) {
  sr_->movementType = Movement::Unrestricted;
  struct Case {
    bool horizontal;
    bool vertical;
    Vector2 delta;
    Vector2 moved;
  };
  const Case cases[] = {
      {false, true, {0, 3}, {0, -3}},    // wheel up: the content comes down
      {false, true, {5, 1}, {0, 5}},     // the larger component drives the one axis
      {true, false, {0, 4}, {-4, 0}},   // the flipped wheel drives the horizontal axis
      {true, true, {2, 3}, {2, -3}},
  };
  Frame();
  for (const Case& c : cases) {
    sr_->horizontal = c.horizontal;
    sr_->vertical = c.vertical;
    const Vector2 before = content_->anchoredPosition();
    EventSystem::current()->SendScroll({kCx, kCy}, c.delta);
    EXPECT_EQ(content_->anchoredPosition() - before, c.moved) << c.delta.x << "," << c.delta.y;
  }
  sr_->scrollSensitivity = 10;
  const float before = Y();
  EventSystem::current()->SendScroll({kCx, kCy}, {0, -1});
  EXPECT_NEAR(Y() - before, 10, 1e-4);
}

TEST_F(ScrollRectTest, ACanvasUpdateIsForcedOnlyBeforeTheFirstLayout) {
  auto g = NewRect("Drawn", canvas_).gameObject()->AddComponent<CountingGraphic>();
  ObjectHandle reader = Engine::Get().CreateObject("Reader");
  auto r = reader->AddComponent<LateReader>();
  r->source = &g->rebuilds;
  Frame();
  ASSERT_EQ(r->seen.size(), 1u);
  EXPECT_EQ(r->seen[0], 1) << "the first late update of the view forced the canvases";
  g->SetVerticesDirty();
  Frame();
  EXPECT_EQ(r->seen[1], 1) << "later late updates do not";
  EXPECT_EQ(g->rebuilds, 2) << "the canvas phase rebuilt it";
  // Enabled again after a canvas phase ran: that phase counts as its layout.
  sr_->SetEnabled(false);
  sr_->SetEnabled(true);
  g->SetVerticesDirty();
  Frame();
  EXPECT_EQ(r->seen[2], 3) << "re-enabled: forced again before its first canvas phase";
}

TEST_F(ScrollRectTest, OnlyTheLeftButtonDragsAndADisabledViewIgnoresDrags) {
  Frame();
  PointerEventData e;
  e.button = PointerEventData::InputButton::Right;
  e.position = {kCx, kCy};
  sr_->OnBeginDrag(e);
  EXPECT_FALSE(sr_->dragging());
  sr_->SetEnabled(false);
  e.button = PointerEventData::InputButton::Left;
  sr_->OnBeginDrag(e);
  EXPECT_FALSE(sr_->dragging());
  sr_->SetEnabled(true);
  sr_->SetContent({});
  Frame();  // no content: nothing to do, no error
  sr_->OnBeginDrag(e);
  EXPECT_FALSE(sr_->dragging());
  EXPECT_FLOAT_EQ(sr_->verticalNormalizedPosition(), 0);
  sr_->SetVerticalNormalizedPosition(0.5f);
}

}  // namespace
}  // namespace qz::engine
