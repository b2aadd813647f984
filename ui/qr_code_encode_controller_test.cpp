/*
 * Checks that the QR controller's textures carry the modules libqrencode makes for the same text,
 * and that refused input leaves the last result alone. One path encodes a text, finds the grid
 * again from the pixels and compares it with a reference encoded directly by the library. The
 * controller keeps its size, mode, texture and matrix in static members, so the fixtures reset it
 * around each test. A second fixture drives the same static calls from scripts and reads the
 * results back through script globals.
 */
#include "ui/qr_code_encode_controller.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture2d.h"
#include "ui/multi_format_writer.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Color32;
using qz::engine::Texture2D;

// The module grid read back from a texture, found from the picture alone: the dark bounding box,
// the module size from the top-left finder pattern (7 modules wide), each module sampled at its
// centre. Row 0 of the grid is texture row y = the box's lowest row: the code's first row.
struct Decoded {
  // Stays 0 when no code could be read from the picture, so a comparison with the expected module
  // count fails instead of reading an empty grid.
  int modules = 0;
  int moduleSize = 0;
  int left = 0;
  int bottom = 0;
  std::vector<std::vector<bool>> dark;  // [row][column]
};

// Red alone decides, which is enough because the size test also requires each pixel to be pure
// opaque black or white.
bool IsDark(const Texture2D& t, int x, int y) { return t.GetPixel(x, y).r == 0; }

// Assumes a square code on a light ground with a finder pattern at the low x, low y corner of the
// dark box. For "abc" at 512 pixels the box starts at 25 and is 462 wide, the first dark run is
// 154 pixels, so a module is 154 / 7 = 22 pixels and the grid has 462 / 22 = 21 modules.
Decoded Decode(const Texture2D& t) {
  Decoded d;
  int minX = t.width(), minY = t.height(), maxX = -1, maxY = -1;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      if (!IsDark(t, x, y)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // An entirely light texture leaves maxX at -1; the box is then meaningless and the empty result
  // goes back.
  if (maxX < 0) return d;
  int run = 0;
  while (minX + run <= maxX && IsDark(t, minX + run, minY)) ++run;
  d.moduleSize = run / 7;
  // A dark run shorter than 7 pixels gives a module size of 0, which would be the divisor on the
  // next line.
  if (d.moduleSize == 0) return d;
  d.modules = (maxX - minX + 1) / d.moduleSize;
  d.left = minX;
  d.bottom = minY;
  d.dark.assign(static_cast<std::size_t>(d.modules), std::vector<bool>(static_cast<std::size_t>(d.modules)));
  for (int row = 0; row < d.modules; ++row) {
    for (int col = 0; col < d.modules; ++col) {
      // Half a module is added to land away from the edges: with 22-pixel modules from 25 on,
      // column 0 is read at x = 36. With one-pixel modules the half is 0 and the pixel itself is
      // read.
      d.dark[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
          IsDark(t, minX + col * d.moduleSize + d.moduleSize / 2, minY + row * d.moduleSize + d.moduleSize / 2);
    }
  }
  return d;
}

// libqrencode's own modules for the text, as the controller asks for them.
std::vector<std::vector<bool>> Reference(const std::string& text) {
  // Version 0 lets the library pick the smallest code that fits, and the final 1 keeps upper and
  // lower case apart. The text goes in as a C string, so this helper suits only texts without a
  // NUL byte.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
  EXPECT_NE(code, nullptr);
  std::vector<std::vector<bool>> m(static_cast<std::size_t>(code->width), std::vector<bool>(static_cast<std::size_t>(code->width)));
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Bit 0 of a libqrencode module byte is its colour; the higher bits describe the module's
      // role and must be masked off.
      m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (code->data[y * code->width + x] & 1) != 0;
    }
  }
  QRcode_free(code);
  return m;
}

// A finder pattern at (row, col): 7x7 dark ring, light ring, 3x3 dark centre.
bool FinderAt(const std::vector<std::vector<bool>>& m, int row, int col) {
  // The caller keeps row and col at most size - 7, since the indexes are not checked here. Light
  // modules count as much as dark ones, so a solid dark square does not pass.
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      if (m[static_cast<std::size_t>(row + r)][static_cast<std::size_t>(col + c)] != (ring || centre)) return false;
    }
  }
  return true;
}

// Resetting on both sides keeps a test independent of what ran before it and leaves no texture,
// size or mode behind for the next.
class QRCodeEncodeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { QRCodeEncodeController::Reset(); }
  void TearDown() override { QRCodeEncodeController::Reset(); }

  // Encodes and returns the texture handed to the callback (null when none was).
  static std::shared_ptr<Texture2D> Encode(const std::string& text, int width) {
    // The callback writes to this local by reference, which works because it runs before
    // EncodeQRCode returns. If the controller refuses the text, the exception passes through to
    // the test.
    std::shared_ptr<Texture2D> got;
    QRCodeEncodeController::EncodeQRCode(text, width, [&](std::shared_ptr<Texture2D> t) { got = std::move(t); });
    return got;
  }
};

TEST_F(QRCodeEncodeControllerTest, DecodesBackToTheEncodersModulesAtBothSizes) {
  struct Case {
    const char* text;
    int width;
  };
  // The texts differ in length and so in module count, while the two widths force different module
  // sizes and margins.
  const Case cases[] = {
      {"abc", 512},
      {"abc", 256},
      {"https://example.invalid/room?id=12345&seat=3", 512},
      {"房间号 12345", 256},  // UTF-8 bytes as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.width));
    auto tex = Encode(c.text, c.width);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), c.width);
    EXPECT_EQ(tex->height(), c.width);
    // Compares pointers: the callback gets the very texture the controller keeps, not an equal
    // copy.
    EXPECT_EQ(tex, QRCodeEncodeController::m_EncodedTex);

    const auto reference = Reference(c.text);
    const int n = static_cast<int>(reference.size());
    const Decoded d = Decode(*tex);
    ASSERT_EQ(d.modules, n);
    // Largest whole module size with one quiet module on each side, centred.
    EXPECT_EQ(d.moduleSize, c.width / (n + 2));
    // Integer division puts an odd leftover pixel on the far side. "abc" has 21 modules: at 256
    // the module size is 256 / 23 = 11, the code takes 231 pixels, and the margin of 25 splits
    // into 12 before and 13 after.
    EXPECT_EQ(d.left, (c.width - n * d.moduleSize) / 2);
    EXPECT_EQ(d.bottom, (c.width - n * d.moduleSize) / 2);
    EXPECT_EQ(d.dark, reference);
    // Grid row 0 (the lowest texture rows) holds the code's top row with two finders; the third
    // sits at the grid's last rows: the picture is the code mirrored top to bottom.
    EXPECT_TRUE(FinderAt(d.dark, 0, 0));
    EXPECT_TRUE(FinderAt(d.dark, 0, n - 7));
    EXPECT_TRUE(FinderAt(d.dark, n - 7, 0));
    // A QR code has finders in three corners only, so the empty fourth corner pins the
    // orientation; a turned picture would fail here.
    EXPECT_FALSE(FinderAt(d.dark, n - 7, n - 7));
    // Colours: opaque black and white only.
    for (const Color32 p : tex->GetPixels32()) {
      ASSERT_TRUE((p == Color32{0, 0, 0, 255}) || (p == Color32{255, 255, 255, 255}));
    }
    ASSERT_TRUE(QRCodeEncodeController::byteMatrix);
    // The matrix shares the texture's pixel coordinates, margin included, so the corner found in
    // the picture must be set in it as well.
    EXPECT_EQ(QRCodeEncodeController::byteMatrix->get(d.left, d.bottom), true);
  }
}

// Width 0 means the stored size: 512 after a reset, then 256 once a call has asked for it. A width
// that is accepted is stored as the height too.
TEST_F(QRCodeEncodeControllerTest, WidthZeroKeepsTheLastSize) {
  EXPECT_EQ(Encode("abc", 0)->width(), 512);
  EXPECT_EQ(Encode("abc", 256)->width(), 256);
  EXPECT_EQ(QRCodeEncodeController::e_QRCodeHeight, 256);
  auto again = Encode("abc", 0);
  EXPECT_EQ(again->width(), 256);
  EXPECT_EQ(again->height(), 256);
}

// "abc" needs 21 modules plus a quiet module on each side, so a request for 5 pixels yields a
// 23-pixel texture that still decodes.
TEST_F(QRCodeEncodeControllerTest, ASizeBelowTheCodeGrowsToOnePixelPerModule) {
  auto tex = Encode("abc", 5);
  const int n = static_cast<int>(Reference("abc").size());
  EXPECT_EQ(tex->width(), n + 2);
  EXPECT_EQ(Decode(*tex).dark, Reference("abc"));
}

// The texture returned by Encode is a temporary that dies with the statement, so the weak pointer
// shows whether the controller still holds it. Checking inside the second callback proves that the
// release comes before the hand-over, not merely before the return.
TEST_F(QRCodeEncodeControllerTest, TheNextCallReleasesTheOldTextureBeforeHandingOutTheNew) {
  std::weak_ptr<Texture2D> first = Encode("first", 64);
  ASSERT_FALSE(first.expired()) << "the controller owns it";
  bool firstGoneInCallback = false;
  QRCodeEncodeController::EncodeQRCode("second", 64, [&](std::shared_ptr<Texture2D>) { firstGoneInCallback = first.expired(); });
  EXPECT_TRUE(firstGoneInCallback);
}

// Each case must throw before any shared state is touched: the callback stays silent and the
// texture, the stored size and the 128-pixel matrix of "kept" survive.
TEST_F(QRCodeEncodeControllerTest, RefusedInputsChangeNothing) {
  auto kept = Encode("kept", 128);
  const std::string tooLong(3000, 'a');  // more than the 2953 bytes a QR code holds
  struct Case {
    const char* what;
    std::string text;
    int width;
    int presetWidth;  // e_QRCodeWidth/Height before the call (scripts can write them)
    const char* message;
  };
  const Case cases[] = {
      {"empty text", "", 128, 128, "the text is empty"},
      {"negative width", "abc", -1, 128, "the width -1 is outside 0..16384"},
      {"width above the texture limit", "abc", 20000, 128, "the width 20000 is outside 0..16384"},
      {"stored size of 0", "abc", 0, 0, "the size 0x0 is outside 1..16384"},
      {"stored negative size", "abc", 0, -4, "the size -4x-4 is outside 1..16384"},
      {"too long", tooLong, 128, 128, "too long for a QR code (3000 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set afresh for each case, because the stored size is used only when the width argument is 0;
    // the two stored-size cases depend on it.
    QRCodeEncodeController::e_QRCodeWidth = c.presetWidth;
    QRCodeEncodeController::e_QRCodeHeight = c.presetWidth;
    bool called = false;
    try {
      QRCodeEncodeController::EncodeQRCode(c.text, c.width, [&](std::shared_ptr<Texture2D>) { called = true; });
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(QRCodeEncodeController::m_EncodedTex, kept);
    EXPECT_EQ(QRCodeEncodeController::e_QRCodeWidth, c.presetWidth) << "a refused width is not kept";
    ASSERT_TRUE(QRCodeEncodeController::byteMatrix);
    EXPECT_EQ(QRCodeEncodeController::byteMatrix->width(), 128) << "the last code stays";
  }
}

// In this mode the texture is painted anew from the kept matrix. Before the first code there is no
// matrix, so the call ends without a texture, a callback or an error.
TEST_F(QRCodeEncodeControllerTest, ModeNoneDrawsTheLastCodeAgain) {
  QRCodeEncodeController::eCodeFormat = QRCodeEncodeController::CodeMode::NONE;
  bool called = false;
  QRCodeEncodeController::EncodeQRCode("abc", 128, [&](std::shared_ptr<Texture2D>) { called = true; });
  EXPECT_FALSE(called) << "no code yet: nothing to draw";
  EXPECT_FALSE(QRCodeEncodeController::m_EncodedTex);

  QRCodeEncodeController::eCodeFormat = QRCodeEncodeController::CodeMode::QR_CODE;
  auto first = Encode("abc", 128);
  QRCodeEncodeController::eCodeFormat = QRCodeEncodeController::CodeMode::NONE;
  auto second = Encode("", 256);  // neither the text nor the new size is encoded
  ASSERT_TRUE(second);
  // A new texture object with the same pixels: the pointers differ while the contents match, still
  // at the first call's 128 pixels.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->width(), 128);
  EXPECT_EQ(second->GetPixels32(), first->GetPixels32());
}

// The explicit length of 3 keeps the NUL and the "b" in the string. Both texts fit the smallest
// code, 21 modules, and without a margin one pixel is one module; if encoding stopped at the NUL,
// the two matrices would be equal.
TEST_F(QRCodeEncodeControllerTest, ATextWithANulKeepsEveryByte) {
  const std::string text("a\0b", 3);
  qz::qr::EncodeHints hints;
  hints.margin = 0;
  const auto withNul = qz::qr::MultiFormatWriter().encode(text, qz::qr::BarcodeFormat::QR_CODE, 21, 21, hints);
  const auto cut = qz::qr::MultiFormatWriter().encode("a", qz::qr::BarcodeFormat::QR_CODE, 21, 21, hints);
  bool differs = false;
  for (int y = 0; y < 21 && !differs; ++y) {
    for (int x = 0; x < 21; ++x) differs = differs || withNul.get(x, y) != cut.get(x, y);
  }
  EXPECT_TRUE(differs);
}

// Teardown runs in the reverse order of setup: the script side ends first, then the controller's
// static state is cleared.
class QRCodeEncodeControllerLua : public qz::ui::testing::UiScriptTest {
 protected:
  void SetUp() override {
    QRCodeEncodeController::Reset();
    UiScriptTest::SetUp();
  }
  void TearDown() override {
    UiScriptTest::TearDown();
    QRCodeEncodeController::Reset();
  }
};

// The script stores its results in globals, which Eval reads afterwards. It covers a function, a
// left-out function and an explicit nil, and it shows that a width of 0 takes the size written
// through the fields.
TEST_F(QRCodeEncodeControllerLua, EncodeHandsTheTextureToTheFunctionAtOnce) {
  Run(R"(
    local Q = QRCodeEncodeController
    assert(Q.eCodeFormat == Q.CodeMode.QR_CODE and Q.CodeMode.NONE == 1)
    assert(Q.e_QRCodeWidth == 512 and Q.e_QRCodeHeight == 512 and Q.m_EncodedTex == nil)
    Q.EncodeQRCode("abc", 256, function(tex) got = tex end)
    size = {got.width, got.height}
    same = got == Q.m_EncodedTex
    corner = got:GetPixel(0, 0)
    matrixWidth = Q.byteMatrix.width
    Q.EncodeQRCode("abc", 0)   -- no function: the texture is still made
    later = Q.m_EncodedTex.width
    Q.e_QRCodeWidth = 128
    Q.e_QRCodeHeight = 128
    CS.QRCodeEncodeController.EncodeQRCode("abc", 0, nil)
    byFields = Q.m_EncodedTex.height
  )");
  EXPECT_EQ(Eval<int>("size[1]"), 256);
  EXPECT_EQ(Eval<int>("size[2]"), 256);
  EXPECT_TRUE(Eval<bool>("same"));
  // Pixel (0, 0) lies in the quiet margin, and scripts see colour channels as 0 to 1 rather than 0
  // to 255.
  EXPECT_FLOAT_EQ(Eval<float>("corner.r"), 1.0f) << "the margin is white";
  EXPECT_EQ(Eval<int>("matrixWidth"), 256);
  EXPECT_EQ(Eval<int>("later"), 256);
  EXPECT_EQ(Eval<int>("byFields"), 128);
}

// The first three errors come from the controller and arrive as script errors. The width 1.5 fails
// while the argument is converted to an integer, so the encoder is not reached.
TEST_F(QRCodeEncodeControllerLua, ErrorsReachTheScriptWithoutACallback) {
  Run("called = false");
  struct Case {
    const char* call;
    const char* message;
  };
  const Case cases[] = {
      {"QRCodeEncodeController.EncodeQRCode('', 256, function() called = true end)", "the text is empty"},
      {"QRCodeEncodeController.EncodeQRCode('abc', -3, function() called = true end)", "the width -3 is outside"},
      {"QRCodeEncodeController.EncodeQRCode(string.rep('a', 3000), 256, function() called = true end)",
       "too long for a QR code"},
      {"QRCodeEncodeController.EncodeQRCode('abc', 1.5, function() called = true end)", "no integer representation"},
  };
  for (const auto& c : cases) EXPECT_NE(ErrorOf(c.call).find(c.message), std::string::npos) << c.call << ": " << ErrorOf(c.call);
  EXPECT_FALSE(Eval<bool>("called"));
  EXPECT_TRUE(Eval<bool>("QRCodeEncodeController.m_EncodedTex == nil"));
}

// The callback would set the global "called"; it remains nil because no code has been made since
// the reset. The last check shows that the script's write reached the static mode.
TEST_F(QRCodeEncodeControllerLua, ModeNoneFromAScript) {
  Run(R"(
    QRCodeEncodeController.eCodeFormat = QRCodeEncodeController.CodeMode.NONE
    QRCodeEncodeController.EncodeQRCode("abc", 64, function() called = true end)
  )");
  EXPECT_TRUE(Eval<bool>("called == nil"));
  EXPECT_EQ(QRCodeEncodeController::eCodeFormat, QRCodeEncodeController::CodeMode::NONE);
}

}  // namespace
