// Texture2D as scripts use it, through the VM.
#include <gtest/gtest.h>

#include "engine/assets/assets_script_test_support.h"
#include "engine/assets/texture2d.h"

namespace qz::engine::testing {
namespace {

using Texture2DLuaTest = AssetsScriptTest;

// The texture is 4 wide and 2 high, so (3, 1) is its upper-right pixel. The write at (9, -5) must
// leave (3, 0) untouched, although a read there would clamp to exactly that pixel. The last pixel
// sits at Lua index 1 * 4 + 3 + 1 = 8, because Lua tables count from 1.
TEST_F(Texture2DLuaTest, PixelsRoundTripThroughPngAndJpg) {
  Run(R"(
    local t = Texture2D(4, 2)
    assert(CS.Texture2D == Texture2D and t.width == 4 and t.height == 2 and t.format == TextureFormat.RGBA32)
    assert(t:GetPixel(0, 0) == Color(0, 0, 0, 0))
    t:SetPixel(3, 1, Color(1, 0, 0, 1))
    t:SetPixel(9, -5, Color(0, 0, 1, 1))  -- outside: dropped
    t:SetPixel(0, 0, Color32(0, 0, 255, 255))  -- a Color32 converts
    t:Apply()
    assert(t:GetPixel(3, 1) == Color.red and t:GetPixel(3, 0) == Color(0, 0, 0, 0))
    assert(t:GetPixel(-7, 0) == Color.blue)  -- reads clamp
    local png = t:EncodeToPNG()
    assert(png:sub(2, 4) == "PNG")
    local back = Texture2D(1, 1)
    assert(back:LoadImage(png) == true and back.width == 4 and back.height == 2)
    assert(back:GetPixel(3, 1) == Color.red)
    assert(back:LoadImage("not an image") == false and back.width == 4)
    local jpg = t:EncodeToJPG(90)
    assert(jpg:byte(1) == 0xFF and jpg:byte(2) == 0xD8)
    assert(#t:GetPixels32() == 8 and t:GetPixels32()[8] == Color32(255, 0, 0, 255))
    t.name = "icon"
    assert(t.name == "icon")
  )");
}

// Covers a C++ exception from the constructor and both ways of losing readability: Apply with its
// second argument true, and LoadImage with markNonReadable.
TEST_F(Texture2DLuaTest, ErrorsReachTheScript) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"Texture2D(0, 4)", "size"},
      {"local t = Texture2D(2, 2); t:Apply(false, true); t:EncodeToPNG()", "readable"},
      {"local t = Texture2D(2, 2); t:LoadImage(Texture2D(3, 3):EncodeToPNG(), true); t:GetPixels32()", "readable"},
  };
  for (const auto& c : cases) {
    // pcall keeps the error inside the script and leaves its text in __e. Code that raises nothing
    // leaves an empty string, in which the search below finds no match, so a missing error fails
    // the case too.
    vm->DoString(std::string("local ok, e = pcall(function() ") + c.code + " end); __e = ok and '' or tostring(e)");
    EXPECT_NE(vm->Globals().Get<std::string>("__e").find(c.error), std::string::npos)
        << c.code << " -> " << vm->Globals().Get<std::string>("__e");
  }
}

}  // namespace
}  // namespace qz::engine::testing
