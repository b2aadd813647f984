#include "engine/gui/gui_screen_overlay.h"

#include <gtest/gtest.h>

#include "engine/assets/screen_picture.h"
#include "engine/engine_classes.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/gui_test_support.h"
#include "engine/screen.h"
#include "engine/ui/screen_composite.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine::gui {
namespace {

class GuiOverlayTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    RegisterEngineClasses();
    RegisterEngineUiClasses();
    Engine::Get().screen().SetSize(200, 100);
  }
  // The screen picture's pixel at GUI (x, y) (the picture's rows go bottom up).
  static Color32 At(int x, int y) {
    const auto picture = ScreenPicture::Current();
    return picture->GetPixels32()[static_cast<std::size_t>(picture->height() - 1 - y) * static_cast<std::size_t>(picture->width()) +
                                  static_cast<std::size_t>(x)];
  }
};

TEST_F(GuiOverlayTest, WindowBoxButtonAndTextAreDrawnOverTheScreen) {
  FnHandler h("shot", [] {
    Gui::Window(1, Rect(10, 10, 150, 80), [](int) {
      Gui::SetContentColor(Color::red);
      Gui::Label(Rect(10, 30, 100, 18), "II");
      Gui::Button(Rect(10, 55, 60, 20), "");
    }, "");
  });
  Frame();
  const Color32 window = GuiSkin::kWindowColor;
  const auto blend = [](Color32 src, Color32 dst) {
    const auto ch = [&](int s, int d) { return static_cast<std::uint8_t>((s * src.a + d * (255 - src.a) + 127) / 255); };
    return Color32{ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 255};
  };
  EXPECT_EQ(At(5, 5), (Color32{0, 0, 0, 255}));           // outside the window
  EXPECT_EQ(At(15, 15), blend(window, {0, 0, 0, 255}));  // the window's box over black
  // The first glyph of "II" (14 px: 7 wide less 1, 0.8 x 14 high from 0.2 x 14 below the text top).
  EXPECT_EQ(At(10 + 10 + 2 + 1, 10 + 30 + 2 + 3 + 2), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(10 + 10 + 2 + 6, 10 + 30 + 2 + 5), blend(window, {0, 0, 0, 255}));  // the gap between glyphs
  EXPECT_EQ(At(25, 70), GuiSkin::kButtonColor);
}

TEST_F(GuiOverlayTest, NothingDrawnWithoutHandlers) {
  Frame();
  EXPECT_EQ(At(15, 15), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qz::engine::gui
