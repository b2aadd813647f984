/*
 * Checks the composed screen picture pixel by pixel on a 40 x 20 screen, small enough to work out
 * every edge by hand. The fixture builds overlay canvases, Frame() runs the canvas phase that
 * builds their meshes, and ComposeScreen or ReadPixels then draws those meshes. Pixel y counts
 * from the bottom, so row 19 is the top one.
 */
#include "engine/ui/screen_composite.h"

#include <gtest/gtest.h>

#include "engine/assets/screen_picture.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

class ScreenCompositeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::Get().screen().SetSize(40, 20);
  }
  // An overlay canvas with one image of `size` at `at` (from the screen's centre).
  Handle<Canvas> CanvasWithImage(const char* name, int order, Color color, Vector2 size, Vector2 at = {}) {
    // Anchors and pivot are left as created, and the tests count on the image being centred: a 10
    // x 10 one covers x 15 to 24 and y 5 to 14.
    auto canvas = Engine::Get().CreateObject(name)->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    ObjectHandle o = Engine::Get().CreateObject("Image");
    o->SetParent(canvas->gameObject(), false);
    auto image = o->AddComponent<Image>();
    image->SetColor(color);
    image->rectTransform().SetSizeDelta(size);
    image->rectTransform().SetAnchoredPosition(at);
    return canvas;
  }
};

TEST_F(ScreenCompositeTest, CanvasesDrawInSortingOrder) {
  auto red = CanvasWithImage("Red", 1, Color(1, 0, 0, 1), {40, 20});
  auto green = CanvasWithImage("Green", 0, Color(0, 1, 0, 1), {10, 10});
  Frame();
  auto picture = ComposeScreen();
  EXPECT_EQ(picture->width(), 40);
  EXPECT_EQ(picture->GetPixel(20, 10), (Color32{255, 0, 0, 255})) << "the higher order on top";
  // No Frame() follows: the order is read when the picture is composed, so the meshes already
  // built are enough.
  green->SetSortingOrder(2);
  picture = ComposeScreen();
  EXPECT_EQ(picture->GetPixel(20, 10), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(picture->GetPixel(14, 10), (Color32{255, 0, 0, 255})) << "left of the green square";
  EXPECT_EQ(picture->GetPixel(15, 10), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(picture->GetPixel(24, 14), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(picture->GetPixel(25, 14), (Color32{255, 0, 0, 255}));
}

TEST_F(ScreenCompositeTest, TheScreenReadSeesTheLastBuiltMeshes) {
  CanvasWithImage("Half", 0, Color(1, 1, 1, 0.5f), {20, 20}, {-10, 0});  // the left half, half white
  Texture2D read(40, 20, TextureFormat::RGB24);
  read.ReadPixels(Rect(0, 0, 40, 20), 0, 0);
  EXPECT_EQ(read.GetPixel(5, 5), (Color32{0, 0, 0, 255})) << "nothing built before the first canvas phase";
  Frame();
  read.ReadPixels(Rect(0, 0, 40, 20), 0, 0);
  // Half of white over opaque black is 127.5 per channel, which rounds up to 128.
  EXPECT_EQ(read.GetPixel(5, 5), (Color32{128, 128, 128, 255}));
  EXPECT_EQ(read.GetPixel(25, 5), (Color32{0, 0, 0, 255}));
}

TEST_F(ScreenCompositeTest, TextDrawsSolidGlyphBoxes) {
  auto canvas = Engine::Get().CreateObject("Canvas")->AddComponent<Canvas>();
  ObjectHandle o = Engine::Get().CreateObject("Label");
  o->SetParent(canvas->gameObject(), false);
  auto text = o->AddComponent<Text>();
  text->rectTransform().SetSizeDelta({40, 20});
  text->SetFontSize(10);
  // The escaped bytes are a single UTF-8 character, so two boxes are drawn: x 0 to 4 and x 5 to
  // 14, both in rows 10 to 19. The pixels below test the corners and the first column and row
  // outside.
  text->SetText("a\xE4\xB8\xAD");  // 5 + 10 wide, 10 high, from the top-left corner
  Frame();
  auto picture = ComposeScreen();
  EXPECT_EQ(picture->GetPixel(0, 19), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(picture->GetPixel(14, 10), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(picture->GetPixel(15, 15), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(picture->GetPixel(5, 9), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qz::engine
