/*
 * Checks the texture directly in C++: encoding and decoding, refusal of bad input, and the
 * bottom-up pixel order. The encoded images are made by the texture itself, so no image files are
 * needed, and most expectations are exact pixel values. Only the JPEG test compares with a
 * tolerance, since that format is lossy.
 */
#include "engine/assets/texture2d.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qz::engine {
namespace {

// A 3x2 texture whose every pixel differs; (0,0) is the lower-left corner.
std::shared_ptr<Texture2D> Pattern() {
  // Sizes and factors keep each channel within a byte: red reaches 160, green 200 and alpha 103.
  // Alpha differs between neighbours, so a lost alpha channel shows up as well.
  auto t = std::make_shared<Texture2D>(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) t->SetPixel(x, y, Color32{uint8_t(x * 80), uint8_t(y * 200), 7, uint8_t(100 + x + y)});
  }
  return t;
}

// Comparing the whole pixel vector would reveal swapped rows or columns, which a check of the size
// alone would miss.
TEST(Texture2DTest, PngRoundTripKeepsEveryPixelAndOrientation) {
  const auto src = Pattern();
  const std::vector<uint8_t> png = src->EncodeToPNG();
  // Must hold before png[1] is read; a PNG starts with an 8-byte signature whose second to fourth
  // bytes spell PNG.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // Starts with another size and format than the source, so the size checks below pass only if
  // LoadImage replaces the old dimensions.
  Texture2D t(4, 4, TextureFormat::ARGB32, false);
  ASSERT_TRUE(t.LoadImage(png));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.GetPixels32(), src->GetPixels32());
  EXPECT_EQ(t.GetPixel(2, 1), (Color32{160, 200, 7, 103}));
}

// A single flat colour keeps JPEG losses small enough for a tolerance of 6 per channel. JPEG
// stores no alpha, so decoded pixels must come out opaque.
TEST(Texture2DTest, JpegDecodesToCloseColours) {
  Texture2D flat(16, 16);
  std::vector<Color32> px(256, Color32{200, 40, 90, 255});
  flat.SetPixels32(px);
  const std::vector<uint8_t> jpg = flat.EncodeToJPG(95);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  auto t = Texture2D::Decode(jpg);
  // Stops the test on a null result, which the lines below would dereference.
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 16);
  const Color32 c = t->GetPixel(8, 8);
  EXPECT_NEAR(c.r, 200, 6);
  EXPECT_NEAR(c.g, 40, 6);
  EXPECT_NEAR(c.b, 90, 6);
  EXPECT_EQ(c.a, 255);
}

TEST(Texture2DTest, BytesThatAreNoPngOrJpegLeaveTextureUnchanged) {
  const std::vector<uint8_t> png = Pattern()->EncodeToPNG();
  // Half of a real PNG still begins with a valid signature, so it gets past a check of the first
  // bytes and fails only once the data runs out.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // a format other than PNG and JPEG
      truncated,
  };
  for (const auto& bytes : bad) {
    Texture2D t(4, 4);
    EXPECT_FALSE(t.LoadImage(bytes));
    EXPECT_EQ(t.width(), 4);
    EXPECT_FALSE(Texture2D::Decode(bytes));
  }
}

TEST(Texture2DTest, NonReadableTextureRefusesToEncode) {
  Texture2D t(2, 2);
  ASSERT_TRUE(t.LoadImage(Pattern()->EncodeToPNG(), true));
  EXPECT_FALSE(t.isReadable());
  EXPECT_THROW(t.EncodeToPNG(), std::logic_error);
}

TEST(Texture2DTest, SizeOutOfRangeIsRefused) {
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  // 20000 exceeds the upper limit of 16384; the line above covers the lower limit of 1.
  EXPECT_THROW(Texture2D(4, 20000), std::invalid_argument);
  Texture2D t(2, 2);
  EXPECT_THROW(t.SetPixels32(std::vector<Color32>(3)), std::invalid_argument);
}

TEST(Texture2DTest, ATextureMadeFromPixelsTakesThemBottomRowFirst) {
  std::vector<Color32> px{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}, {5, 0, 0, 255}, {6, 0, 0, 255}};
  Texture2D t(3, 2, px);
  EXPECT_EQ(t.format(), TextureFormat::RGBA32);
  EXPECT_EQ(t.GetPixel(0, 0).r, 1);
  // Pixel (2, 1) is index 1 * 3 + 2 = 5, the sixth element, whose red is 6.
  EXPECT_EQ(t.GetPixel(2, 1).r, 6);
  EXPECT_THROW(Texture2D(3, 3, px), std::invalid_argument);
  // Width 0 is out of range and 0 * 6 also differs from the 6 pixels given; both faults raise the
  // same exception type.
  EXPECT_THROW(Texture2D(0, 6, px), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
