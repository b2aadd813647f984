/*
 * Checks the black fallback picture, and how Texture2D::ReadPixels and the encoders treat pixels
 * that come from a provider. The small screen's pixels spell out their own coordinates, so a probe
 * shows which source pixel landed where. The provider is static and outlives a test, so the
 * fixture clears it on teardown as well as resetting the engine.
 */
#include "engine/assets/screen_picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/screen.h"

namespace qz::engine {
namespace {

class ScreenPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override {
    ScreenPicture::SetProvider(nullptr);
    Engine::Reset();
  }
};

// A 4x3 screen whose pixel (x, y) is {x, y, 9, 200}.
std::shared_ptr<const Texture2D> SmallScreen() {
  // The default format keeps alpha, so the 200 stored here tells a copied alpha from one forced to
  // 255.
  auto t = std::make_shared<Texture2D>(4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color32{uint8_t(x), uint8_t(y), 9, 200});
  }
  return t;
}

TEST_F(ScreenPictureTest, WithoutProviderTheScreenIsOpaqueBlackOfScreenSize) {
  const auto size = CurrentScreenSize();
  EXPECT_EQ(size.width, 1920);
  EXPECT_EQ(size.height, 1080);
  auto pic = ScreenPicture::Current();
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width(), 1920);
  EXPECT_EQ(pic->height(), 1080);
  EXPECT_EQ(pic->GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(pic->GetPixel(1919, 1079), (Color32{0, 0, 0, 255}));
  // A provider that has nothing drawn yet gives the same black screen.
  ScreenPicture::SetProvider([] { return nullptr; });
  EXPECT_EQ(ScreenPicture::Current()->width(), 1920);
  // The picture follows the screen's size.
  Engine::Get().screen().SetSize(320, 200);
  EXPECT_EQ(ScreenPicture::Current()->width(), 320);
  EXPECT_EQ(ScreenPicture::Current()->height(), 200);
}

TEST_F(ScreenPictureTest, ReadPixelsCopiesTheRectangleAndMakesRgb24Opaque) {
  ScreenPicture::SetProvider(&SmallScreen);
  struct Case {
    const char* label;
    Rect source;
    int destX, destY;
    int probeX, probeY;
    Color32 expect;
  };
  // With the offset source, screen pixel (1, 1) lands at (0, 0). With the clamped source, x runs
  // from 2 up to min(4, 2 + 10) = 4, exclusive, so screen pixel (3, 2) lands at (1, 2).
  const Case cases[] = {
      {"whole screen at origin", {0, 0, 4, 3}, 0, 0, 3, 2, {3, 2, 9, 255}},
      {"offset source", {1, 1, 2, 2}, 0, 0, 0, 0, {1, 1, 9, 255}},
      {"offset destination", {0, 0, 4, 3}, 1, 1, 1, 1, {0, 0, 9, 255}},
      {"untouched outside the copy", {0, 0, 1, 1}, 0, 0, 2, 2, {0, 0, 0, 0}},
      {"source clamped to the screen", {2, 0, 10, 10}, 0, 0, 1, 2, {3, 2, 9, 255}},
  };
  for (const Case& c : cases) {
    Texture2D t(4, 3, TextureFormat::RGB24);
    t.ReadPixels(c.source, c.destX, c.destY);
    EXPECT_EQ(t.GetPixel(c.probeX, c.probeY), c.expect) << c.label;
  }
  // An RGBA texture keeps the screen's alpha.
  Texture2D rgba(4, 3);
  rgba.ReadPixels({0, 0, 4, 3}, 0, 0);
  EXPECT_EQ(rgba.GetPixel(2, 1), (Color32{2, 1, 9, 200}));
}

TEST_F(ScreenPictureTest, Rgb24EncodesWithoutAlphaAndDecodesOpaque) {
  ScreenPicture::SetProvider(&SmallScreen);
  Texture2D t(4, 3, TextureFormat::RGB24);
  t.ReadPixels({0, 0, 4, 3}, 0, 0);
  const auto png = t.EncodeToPNG();
  // Byte 25 is the colour type: 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 of width,
  // 4 of height and 1 of bit depth come before it.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[25], 2) << "PNG colour type 2 is RGB without alpha";
  auto back = Texture2D::Decode(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetPixel(3, 0), (Color32{3, 0, 9, 255}));
  EXPECT_TRUE(Texture2D::Decode(t.EncodeToJPG()));
}

}  // namespace
}  // namespace qz::engine
