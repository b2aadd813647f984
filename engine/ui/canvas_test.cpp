/*
 * Checks how canvases place themselves, take their scale and sort, on a screen that starts at 1920
 * x 1080. Canvases are built through the engine, and changes are read back either at once, where a
 * setter drives the rectangle, or after Frame, where the update order matters. ScaleModes alone
 * needs no scene, because ScaleFor reads nothing but the scaler's fields and its arguments.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/math_test_support.h"
#include "engine/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

class CanvasTest : public UiTest {};

// Changes the scaler in its first update, as a script would.
class ScalerScript : public Component {
 public:
  // The flag limits the change to one update; a test sets it to true to keep the script idle and
  // back to false to arm it.
  void Update() override {
    if (done) return;
    done = true;
    auto s = gameObject()->GetComponent<CanvasScaler>();
    s->referenceResolution = {1920, 540};
    s->matchWidthOrHeight = 0.5f;
  }
  bool done = false;
};

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreen) {
  auto canvas = Engine::Get().CreateObject("Canvas")->AddComponent<Canvas>();
  RectTransform& r = canvas->rectTransform();
  // The rectangle is relative to its centred pivot, so it starts at minus half the size, while the
  // position is the screen centre in pixels.
  EXPECT_EQ(r.rect(), Rect(-960, -540, 1920, 1080));
  EXPECT_EQ(r.position(), Vector3(960, 540, 0));
  canvas->SetScaleFactor(2);
  EXPECT_EQ(r.rect().size(), Vector2(960, 540));
  EXPECT_EQ(r.localScale(), Vector3(2, 2, 2));
  // The top right corner is centre plus half size times scale: 960 + 480 * 2 = 1920 and 540 + 270
  // * 2 = 1080.
  EXPECT_EQ(r.GetWorldCorners()[2], Vector3(1920, 1080, 0));
  EXPECT_THROW(canvas->SetScaleFactor(0), std::invalid_argument);
  // The canvas is not told of the new size, so a frame has to run before its rectangle is 800 / 2
  // by 600 / 2.
  Engine::Get().screen().SetSize(800, 600);
  Frame();
  EXPECT_EQ(r.rect().size(), Vector2(400, 300)) << "the canvas phase follows the screen";
}

TEST_F(CanvasTest, ScalerAppliesInItsOwnUpdateSoAChangeShowsOneFrameLater) {
  ObjectHandle o = Engine::Get().CreateObject("Canvas");
  auto script = o->AddComponent<ScalerScript>();  // its update runs before the scaler's component
  script->done = true;
  auto canvas = o->AddComponent<Canvas>();
  auto scaler = o->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {960, 540};
  // Applies the fields just set without waiting for a frame: 1920 / 960 and 1080 / 540 are both 2,
  // so the match value has no effect yet.
  scaler->Handle();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);

  script->done = false;
  // The scaler has already run by the time the script's Update changes its fields, so this frame
  // keeps the old scale.
  Frame();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2) << "not in the frame of the change";
  Frame();
  // The reference is now 1920 x 540, so the ratios are 1 and 2, and halfway between their
  // logarithms 0 and 1 lies 2^0.5.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), std::sqrt(2.0f)) << "2^lerp(log2 1, log2 2, 0.5)";
  EXPECT_NEAR(canvas->rectTransform().rect().width, 1920 / std::sqrt(2.0f), 1e-3);
}

TEST_F(CanvasTest, ScaleModes) {
  struct Case {
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchValue;
    float expected;
  };
  // Screen 1920 x 1080 against a reference of 960 x 720: 2 wide, 1.5 high.
  const Case cases[] = {
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 1.5f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 2},
      {CanvasScaler::ScaleMode::ConstantPixelSize, CanvasScaler::ScreenMatchMode::Expand, 0, 3},
  };
  // A scaleFactor of 3 matches none of the screen ratios, so a mode that used the wrong source
  // would show in the result.
  for (const Case& c : cases) {
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.matchValue;
    s.referenceResolution = {960, 720};
    s.scaleFactor = 3;
    EXPECT_FLOAT_EQ(s.ScaleFor(1920, 1080), c.expected);
  }
}

// The nested canvas stores its own 9 from the start but reports the root's 5 until overriding is
// switched on. Its scale follows the root throughout.
TEST_F(CanvasTest, NestedCanvasesShareTheRootsValuesUnlessTheyOverrideSorting) {
  auto root = Engine::Get().CreateObject("Root")->AddComponent<Canvas>();
  root->SetSortingOrder(5);
  root->SetScaleFactor(2);
  ObjectHandle child = Engine::Get().CreateObject("Child");
  child->SetParent(root->gameObject(), false);
  auto nested = child->AddComponent<Canvas>();
  nested->SetSortingOrder(9);
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(&nested->rootCanvas(), root.Get());
  EXPECT_EQ(nested->sortingOrder(), 5);
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 2);
  nested->SetOverrideSorting(true);
  EXPECT_EQ(nested->sortingOrder(), 9);
}

TEST_F(CanvasTest, DrawOrderIsBySortingOrderThenDepthFirst) {
  auto back = Engine::Get().CreateObject("Back")->AddComponent<Canvas>();
  auto front = Engine::Get().CreateObject("Front")->AddComponent<Canvas>();
  back->SetSortingOrder(1);
  front->SetSortingOrder(2);
  const auto graphicUnder = [](const ObjectHandle& parent, const char* name) {
    ObjectHandle o = Engine::Get().CreateObject(name);
    o->SetParent(parent, false);
    return o->AddComponent<Graphic>();
  };
  // Created first but expected after the back canvas's graphics, so creation order cannot pass for
  // sorting order.
  auto f1 = graphicUnder(front->gameObject(), "f1");
  auto b1 = graphicUnder(back->gameObject(), "b1");
  auto b1child = graphicUnder(b1->gameObject(), "b1child");
  auto b2 = graphicUnder(back->gameObject(), "b2");
  // By hierarchy popup would come between b1child and b2; its own overriding canvas with order 3
  // moves it behind every other group in the list, which draws it last.
  auto popup = graphicUnder(b1->gameObject(), "popup");
  auto own = popup->gameObject()->AddComponent<Canvas>();
  own->SetOverrideSorting(true);
  own->SetSortingOrder(3);
  const auto order = CanvasUpdateRegistry::Instance().DrawOrder();
  std::vector<std::string> names;
  for (const auto& item : order) names.push_back(item.graphic->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"b1", "b1child", "b2", "f1", "popup"}));
  // The setter only stores the number, and the next DrawOrder call reflects it with no frame in
  // between: front at 0 now precedes back at 1.
  front->SetSortingOrder(0);
  names.clear();
  for (const auto& item : CanvasUpdateRegistry::Instance().DrawOrder()) names.push_back(item.graphic->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"f1", "b1", "b1child", "b2", "popup"}));
}

}  // namespace
}  // namespace qz::engine
