/*
 * Calls the UtilsTool helpers as Lua expressions and compares the results with values worked out
 * by hand, so overload choice, argument conversion and error passing are tested along with the
 * arithmetic. Eval reads the value of an expression, Run executes statements whose globals later
 * Evals read, and ErrorOf gives the error text of a chunk, empty when it succeeds. The transform,
 * camera and screen tests also change the Engine that the scripts work on, so the order of steps
 * inside them matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/ui_lua_test_support.h"
#include "script_host/script_utils_lua.h"
#include "ui/utils_tool.h"

namespace {

using qz::engine::Engine;
using UtilsToolLua = qz::ui::testing::UiScriptTest;

TEST_F(UtilsToolLua, TextsAsScriptsCallThem) {
  struct Case {
    const char* expr;
    const char* text;
  };
  // The rows pin the edges of each format: 19999 is cut to 1.99, not rounded up to 2, and the
  // numerals for -205 carry no sign. The quoted 'abcd' reaches the text overload, the bare numbers
  // the integer one.
  const Case cases[] = {
      {"UtilsTool.GetMoneyStringByLong(19999)", "1.99万"},
      {"UtilsTool.GetMoneyStringByLongWithSymbol(-50000)", "-5万"},
      {"UtilsTool.GetMoneyStringByLongPic(50000, true)", "+5:"},
      {"UtilsTool.ShortNumString(10001)", "1.00万"},
      {"UtilsTool.IntegerNumString(1000, 999)", "1千"},
      {"UtilsTool.GetMoneyAddSymbolString(1234567)", "1,234,567"},
      {"UtilsTool.GetMoneyAddSymbolString('abcd')", "a,bcd"},
      {"UtilsTool.GetMoneyAddSymbolString(1234.0)", "1,234"},  // an integral float is a number
      {"UtilsTool.CmycurD(230005)", "贰拾叁万零伍"},
      {"UtilsTool.GetTraditionalChinses(-205)", "貳零伍"},
      {"CS.UtilsTool.GetMoneyStringByLong(100000000)", "1亿"},
      {"tostring(UtilsTool() ~= nil)", "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<std::string>(c.expr), c.text) << c.expr;
}

TEST_F(UtilsToolLua, TheScriptUtilityClassWritesTheSameCapitalNumerals) {
  // The fixture's vm predates this registration, so it is closed and replaced by one created
  // afterwards.
  qz::lua::Bindings::Add(&LuaUsage::RegisterUtilsLua);
  vm->Close();
  vm = qz::lua::Vm::Create();
  // Covers zero, inner gaps and the 10^13 overflow text. Comparing with the C++ result shows only
  // that both agree; the literal below pins an actual text.
  for (long long v : {0LL, 230005LL, 100100000LL, 10000000000000LL})
    EXPECT_EQ(Eval<std::string>("LuaUsage.Utils.CmycurD(" + std::to_string(v) + ")"), UtilsTool::CmycurD(v)) << v;
  EXPECT_EQ(Eval<std::string>("CS.LuaUsage.Utils.CmycurD(230005)"), "贰拾叁万零伍");
  EXPECT_NE(ErrorOf("LuaUsage.Utils.CmycurD(-1)").find("CmycurD: negative amount -1"), std::string::npos);
}

TEST_F(UtilsToolLua, ErrorsReachTheScript) {
  EXPECT_NE(ErrorOf("UtilsTool.CmycurD(-1)").find("CmycurD: negative amount -1"), std::string::npos);
  // Nil fits neither overload. Only the presence of an error is checked, not its wording.
  EXPECT_NE(ErrorOf("UtilsTool.EncryptString(nil)"), "");
  EXPECT_NE(ErrorOf("UtilsTool.GetMoneyStringByLong(1.5)").find("no integer representation"), std::string::npos);
}

TEST_F(UtilsToolLua, ScrambledTextInBothForms) {
  // "hi" scrambled with the key's first two characters, behind the magic.
  const std::string key = UtilsTool::ScrambleKey();
  // XOR is its own inverse, so scrambling by hand uses the same operation that EncryptString
  // undoes. Reading the key from the setting keeps the test valid for whatever key is in force.
  std::string body = "hi";
  body[0] = static_cast<char>(body[0] ^ key[0]);
  body[1] = static_cast<char>(body[1] ^ key[1]);
  vm->Globals().Set("scrambled", std::string("\x14\x11\x08\x07") + body);
  EXPECT_EQ(Eval<std::string>("UtilsTool.EncryptString(scrambled)"), "hi");
  // The binding takes the byte vector by value, so the in-place unscrambling works on its own
  // copy.
  EXPECT_EQ(Eval<std::string>("UtilsTool.EncryptString(System.Bytes(scrambled))"), "hi");
  EXPECT_EQ(Eval<std::string>("UtilsTool.EncryptString('ab')"), "ab");
}

TEST_F(UtilsToolLua, UnixTimeFromADateTable) {
  EXPECT_EQ(Eval<long long>("UtilsTool.ToUnixTime({year=1970, month=1, day=1, sec=1, utc=true})"), 1000);
  EXPECT_EQ(Eval<long long>("UtilsTool.ToUnixTime({year=2024, month=2, day=29, hour=12, min=30, sec=15, msec=250, utc=true})"),
            1709209815250);
  // February 2023 has 28 days, so the date is refused, not rolled over into March.
  EXPECT_EQ(Eval<long long>("UtilsTool.ToUnixTime({year=2023, month=2, day=30, utc=true})"), -1);
  // The missing year throws inside the binding, which turns it into -1, so the script sees no
  // error.
  EXPECT_EQ(Eval<long long>("UtilsTool.ToUnixTime({month=2})"), -1);
  // Local fields: the same moment as os.time reads them.
  EXPECT_TRUE(Eval<bool>("UtilsTool.ToUnixTime(os.date('*t', 1700000000)) == 1700000000 * 1000"));
  // os.time counts whole seconds, so the two can differ by nearly 1000 ms even when read together;
  // the rest is slack for a slow run.
  EXPECT_TRUE(Eval<bool>("math.abs(UtilsTool.GetNowUnixTime() - os.time() * 1000) < 5000"));
}

TEST_F(UtilsToolLua, SpringsPickTheirFormByArguments) {
  // Strength 500 closes half the gap per step and 0.002 s makes two steps: 0, 0.5, 0.75. From 0 to
  // 8 the same steps give 4, then 6.
  EXPECT_FLOAT_EQ(Eval<float>("UtilsTool.SpringLerp(500, 0.002)"), 0.75f);
  EXPECT_FLOAT_EQ(Eval<float>("UtilsTool.SpringLerp(0, 8, 500, 0.002)"), 6.0f);
  EXPECT_FLOAT_EQ(Eval<float>("UtilsTool.SpringLerp(Vector2(0, 0), Vector2(4, 8), 500, 0.002).y"), 6.0f);
  // Two steps travel 10 * 0.06 + 5 * 0.06 = 0.9 while the velocity halves from 10 to 5 to 2.5.
  Run("off, vel = UtilsTool.SpringDampen(Vector2(10, 0), 500, 0.002)");
  EXPECT_FLOAT_EQ(Eval<float>("off.x"), 0.9f);
  EXPECT_FLOAT_EQ(Eval<float>("vel.x"), 2.5f);
  // With a default velocity of 4 the y part climbs instead of fading: 0, 2, 3.
  Run("off, vel = UtilsTool.SpringDampen(Vector2(0, 0), 500, 0.002, Vector2(0, 4))");
  EXPECT_FLOAT_EQ(Eval<float>("vel.y"), 3.0f);
  // The directions are 90 degrees apart; dir3 equals dir1, which turns the sign negative.
  EXPECT_NEAR(Eval<float>("UtilsTool.GetAngle(Vector3(1,0,0), Vector3(0,1,0), Vector3(1,0,0))"), -90.0f, 1e-4);
}

TEST_F(UtilsToolLua, TransformHelpers) {
  Run(R"(
    root = GameObject("root"); child = GameObject("child"); grand = GameObject("grand")
    child.transform:SetParent(root.transform); grand.transform:SetParent(child.transform)
    root.transform.localPosition = Vector3(1, 2, 3); root.transform.localScale = Vector3(2, 2, 2)
    root.transform.localEulerAngles = Vector3(0, 0, 30)
    UtilsTool.ResetTransform(root.transform)
    UtilsTool.SetLayer(root.transform, 5)
  )");
  EXPECT_TRUE(Eval<bool>("root.transform.localPosition == Vector3.zero and root.transform.localScale == Vector3.one"));
  EXPECT_TRUE(Eval<bool>("root.transform.localRotation == Quaternion.identity"));
  // The grandchild proves that the layer goes down the whole hierarchy, not just one level.
  EXPECT_EQ(Eval<int>("grand.layer"), 5);
  EXPECT_EQ(Eval<int>("child.layer"), 5);
  EXPECT_NE(ErrorOf("UtilsTool.ResetTransform(nil)").find("the transform is absent"), std::string::npos);
  EXPECT_NE(ErrorOf("UtilsTool.SetLayer(root.transform, 40)"), "");

  // 2160 x 1080 is wider than 16:9: the object is squeezed vertically, x and z set to 1.
  Engine::Get().screen().SetSize(2160, 1080);
  // The aspect is 2, so y becomes 2 * (16/9) / 2, about 1.778. The reset above left the scale at
  // one, so x starts at 3 to make its change visible.
  Run("root.transform.localScale = Vector3(3, 2, 3); UtilsTool.ScreenAspect(root.transform)");
  EXPECT_NEAR(Eval<float>("root.transform.localScale.y"), (16.0f / 9.0f) / 2.0f * 2.0f, 1e-6);
  EXPECT_FLOAT_EQ(Eval<float>("root.transform.localScale.x"), 1.0f);
  // The binding turns nil into an empty handle, which ScreenAspect ignores while ResetTransform
  // throws.
  EXPECT_EQ(ErrorOf("UtilsTool.ScreenAspect(nil)"), "");  // swallowed
}

TEST_F(UtilsToolLua, TransPosGoesThroughTheMainCamera) {
  // This must run before the camera is created, or there would be no error to see.
  EXPECT_NE(ErrorOf("UtilsTool.TransPos(Vector2(0, 0))").find("no main camera"), std::string::npos);
  // Orthographic size 5 on 1920 x 1080: the design area's top left is the view's top left.
  Engine::Get().CreateObject("cam")->AddComponent<qz::engine::Camera>();
  // (700, 450) is the middle of the design area, so it lands on the view's centre. The corner lies
  // half the view height, 5, up and 5 * 1920 / 1080 to the left.
  Run("p = UtilsTool.TransPos(Vector2(0, 0)); c = UtilsTool.TransPos(Vector2(700, 450))");
  EXPECT_NEAR(Eval<float>("p.x"), -5.0f * 1920.0f / 1080.0f, 1e-4);
  EXPECT_NEAR(Eval<float>("p.y"), 5.0f, 1e-4);
  EXPECT_NEAR(Eval<float>("c.x"), 0.0f, 1e-4);
  EXPECT_NEAR(Eval<float>("c.y"), 0.0f, 1e-4);
}

TEST_F(UtilsToolLua, PlatformFlags) {
  // The flags are bound as static properties, so scripts read them without call brackets.
  EXPECT_TRUE(Eval<bool>("UtilsTool.isMobile"));
  EXPECT_FALSE(Eval<bool>("UtilsTool.isWindow"));
  EXPECT_FALSE(Eval<bool>("UtilsTool.isEditor"));
}

}  // namespace
