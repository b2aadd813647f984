/*
 * Checks screen points against rectangles and the graphic raycast built on them, using a 100 x 100
 * image centred on a canvas. The same image is seen first as an overlay, where world x and y are
 * pixels, and then through an orthographic camera. Filters, the raycast target flag and an edge-on
 * rectangle cover the ways a hit can be refused.
 */
#include "engine/ui/rect_transform_utility.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/math/math_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

// Lets hits through on the left half of its rectangle only.
class LeftHalf : public Component, public CanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) const override {
    Vector2 local;
    const auto& r = static_cast<const RectTransform&>(gameObject()->transform());
    // A ray that misses the plane is refused as well, before the side is looked at.
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screenPoint, camera, local) && local.x < 0;
  }
};

class RaycastTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = Engine::Get().CreateObject("Canvas")->AddComponent<Canvas>();
    ObjectHandle o = Engine::Get().CreateObject("Button");
    o->SetParent(canvas->gameObject(), false);
    image = o->AddComponent<Image>();  // 100 x 100 in the screen's centre: x 910..1010, y 490..590
  }
  Handle<Canvas> canvas;
  Handle<Image> image;
};

TEST_F(RaycastTest, OverlayPointsMapToLocalPoints) {
  struct Case {
    Vector2 screen;
    bool inside;
    Vector2 local;
  };
  // The local point is the screen point minus (960, 540). The left and lower edges, 910 and 490,
  // count as inside; the right and upper ones, 1010 and 590, do not, although they still map to a
  // local point.
  const Case cases[] = {
      {{960, 540}, true, {0, 0}},     {{1000, 500}, true, {40, -40}}, {{910, 490}, true, {-50, -50}},
      {{1010, 540}, false, {50, 0}},  {{909.5f, 540}, false, {-50.5f, 0}}, {{960, 590}, false, {0, 50}},
  };
  const RectTransform& r = image->rectTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen);
    Vector2 local;
    EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, c.screen, nullptr, local));
    EXPECT_EQ(local, c.local);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(r, c.screen, nullptr), c.inside);
    EXPECT_EQ(image->Raycast(c.screen, nullptr), c.inside);
  }
}

TEST_F(RaycastTest, FiltersAndTheTargetFlagDecideHits) {
  image->gameObject()->AddComponent<LeftHalf>();
  EXPECT_TRUE(image->Raycast({930, 540}, nullptr));
  EXPECT_FALSE(image->Raycast({990, 540}, nullptr));
  image->SetRaycastTarget(false);
  EXPECT_FALSE(image->Raycast({930, 540}, nullptr));
  image->SetRaycastTarget(true);
  // A filter on a parent counts too.
  canvas->gameObject()->AddComponent<LeftHalf>();
  EXPECT_FALSE(image->Raycast({970, 540}, nullptr)) << "right of the canvas centre";
}

TEST_F(RaycastTest, ACameraCanvasIsSeenThroughItsCamera) {
  ObjectHandle camObject = Engine::Get().CreateObject("Camera");
  auto cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  camObject->transform().SetPosition({0, 0, -10});
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  EXPECT_TRUE(Near(canvas->rectTransform().position(), Vector3(0, 0, 90)));
  // An orthographic size of 5 shows 10 world units over the screen's height of 1080 pixels, so one
  // canvas unit is 10 / 1080 world units and still covers one pixel.
  EXPECT_NEAR(canvas->rectTransform().localScale().x, 10.0f / 1080.0f, 1e-7);
  Vector2 local;
  // The point 100 pixels right of the centre maps to local x = 100, beyond the image's edge at 50,
  // so the raycast there fails below.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->rectTransform(), {1060, 540}, cam.Get(), local));
  EXPECT_NEAR(local.x, 100, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  EXPECT_TRUE(image->Raycast({960, 540}, canvas->eventCamera()));
  EXPECT_FALSE(image->Raycast({1060, 540}, canvas->eventCamera()));
}

TEST_F(RaycastTest, ARectangleTheRayRunsAlongGivesNoHit) {
  image->rectTransform().SetLocalEulerAngles({0, 90, 0});  // edge-on to the overlay rays
  // Starts away from zero, so that the check below shows the failed call has written the zero
  // vector.
  Vector2 local{1, 1};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->rectTransform(), {960, 540}, nullptr, local));
  EXPECT_EQ(local, Vector2::zero);
  EXPECT_FALSE(image->Raycast({960, 540}, nullptr));
}

}  // namespace
}  // namespace qz::engine
