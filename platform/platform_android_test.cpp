#include "platform/platform_android.h"

#include <gtest/gtest.h>

#include "android/android_player.h"
#include "platform/platform_test_support.h"

namespace LuaUsage {
namespace {

using qz::android::AndroidPlayer;
using qz::engine::LogType;

class PlatformAndroidTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Run("bridge = LuaUsage.PlatformTransfer.Bridage; F = QZFake.Android; P = F.PlayerClass");
  }
  // Classes whose calls the journal shows, in order.
  std::string CallTargets() {
    std::string out;
    for (const auto& e : fake().Journal()) {
      if (e.kind == "call" || e.kind == "static") out += (out.empty() ? "" : " ") + e.className + "." + e.member;
    }
    return out;
  }
};

TEST(PlatformAndroidSplit, FullMethodNames) {
  const std::string player = AndroidPlayer::ClassName();
  struct Case {
    const char* full;
    std::string cls, method;
  };
  const Case cases[] = {
      {"IsInstall", player, "IsInstall"},
      {"a.IsInstall", player, "IsInstall"},
      {"com.x.Y.Run", "com.x.Y", "Run"},
      {"com.x.Run", "com.x", "Run"},
      {"foo.", player, ""},
      {"", player, ""},
  };
  for (const Case& c : cases) {
    auto [cls, method] = PlatformAndroid::SplitFullMethodName(c.full);
    EXPECT_EQ(cls, c.cls) << c.full;
    EXPECT_EQ(method, c.method) << c.full;
  }
}

TEST_F(PlatformAndroidTest, FixedCallsAndBareNamesGoToThePlayerActivity) {
  Run(R"(
    F.Answer(P, 'IsInstall', function(id) return id == 'com.there' end)
    F.Answer(P, 'CopyString', true)
    F.Answer(P, 'LanuchApp', true)
    inited = LuaUsage.PlatformTransfer.Init()
    same = bridge.MainAndroidObject ~= nil
    a = bridge:IsInstallApp('com.there')
    b = bridge:ReturnCallBool('IsInstall', {'com.there'})
    c = bridge:ReturnCallBool('word.IsInstall', {'com.absent'})
    d = bridge:SetClipboardText('txt')
    e = bridge:LanuchApp('com.there', 'Main')
    bridge:InstallApp('http://host/app.apk')
    name = LuaUsage.PlatformAndroid.MainActivityName
  )");
  EXPECT_TRUE(Get<bool>("inited"));
  EXPECT_TRUE(Get<bool>("same"));
  EXPECT_TRUE(Get<bool>("a"));
  EXPECT_TRUE(Get<bool>("b"));
  EXPECT_FALSE(Get<bool>("c"));
  EXPECT_TRUE(Get<bool>("d"));
  EXPECT_TRUE(Get<bool>("e"));
  EXPECT_EQ(Str("name"), AndroidPlayer::ClassName());
  const std::string p = AndroidPlayer::ClassName();
  EXPECT_EQ(CallTargets(), p + ".IsInstall " + p + ".IsInstall " + p + ".IsInstall " + p + ".CopyString " + p +
                               ".LanuchApp " + p + ".InstallAPK");
  const auto j = fake().Journal();
  EXPECT_EQ(j.back().args, (std::vector<qz::android::JavaValue>{qz::android::JavaValue("http://host/app.apk")}));
}

TEST_F(PlatformAndroidTest, ADottedClassIsMadeOnceAndReleasedByDestroy) {
  Run(R"(
    LuaUsage.PlatformTransfer.Init()
    F.Define('com.game.Util')
    F.Method('com.game.Util', 'Sum', {'int', 'int'}, 'int', function(a, b) return a + b end)
    F.StaticMethod('com.game.Util', 'Version', {}, 'String', '1.2')
    F.Method('com.game.Util', 'Nothing', {}, 'String', nil)
    F.Method('com.game.Util', 'Ids', {}, 'int[]', {3, 4})
    F.Method('com.game.Util', 'Names', {'long'}, 'String[]', function(n) return {'n' .. n} end)
    F.Method('com.game.Util', 'Flags', {}, 'boolean[]', {true, false})
    F.Method('com.game.Util', 'Touch', {'Object'}, 'void', nil)
    sum = bridge:ReturnCallInt('com.game.Util.Sum', {2, 40})
    ver = bridge:ReturnCallStaticString('com.game.Util.Version')
    nothing = bridge:ReturnCallString('com.game.Util.Nothing', {})
    ids = table.concat(bridge:ReturnCallIntArray('com.game.Util.Ids', nil), ',')
    names = bridge:ReturnCallStringArray('com.game.Util.Names', {7})[1]
    local f = bridge:ReturnCallBoolArray('com.game.Util.Flags')
    flags = tostring(f[1]) .. tostring(f[2])
    bridge:Call('com.game.Util.Touch', {bridge.MainAndroidObject})
  )");
  EXPECT_EQ(Get<int>("sum"), 42);
  EXPECT_EQ(Str("ver"), "1.2");
  EXPECT_TRUE(IsNil("nothing"));
  EXPECT_EQ(Str("ids"), "3,4");
  EXPECT_EQ(Str("names"), "n7");
  EXPECT_EQ(Str("flags"), "truefalse");
  std::size_t made = 0;
  for (const auto& e : fake().Journal()) made += e.kind == "new";
  EXPECT_EQ(made, 1u) << "one object of the class, reused";
  EXPECT_GT(fake().LiveReferences(), 0u);
  Run("LuaUsage.PlatformTransfer.Destroy()");
  EXPECT_EQ(fake().LiveReferences(), 0u);
  Run("again = bridge:ReturnCallInt('com.game.Util.Sum', {1, 1})");
  made = 0;
  for (const auto& e : fake().Journal()) made += e.kind == "new";
  EXPECT_EQ(made, 2u) << "made anew after Destroy";
}

TEST_F(PlatformAndroidTest, WithoutAnActivityCallsWarnAndReturnDefaults) {
  Run(R"(
    F.StaticObject(P, 'currentActivity', nil)
    inited = LuaUsage.PlatformTransfer.Init()
    b = bridge:ReturnCallBool('IsInstall', {'x'})
    i = bridge:ReturnCallStaticInt('Count')
    s = bridge:ReturnCallString('Name')
    bridge:Call('Run')
    bridge:CallStatic('Run')
    inst = bridge:IsInstallApp('x')
  )");
  EXPECT_FALSE(Get<bool>("inited"));
  EXPECT_FALSE(Get<bool>("b"));
  EXPECT_EQ(Get<int>("i"), 0);
  EXPECT_TRUE(IsNil("s"));
  EXPECT_FALSE(Get<bool>("inst"));
  for (const char* line : {"Call:IsInstall, java object is nil", "CallStatic:Count, java object is nil",
                           "Call:Name, java object is nil", "none return Call:Run, java object is nil",
                           "none return CallStatic:Run, java object is nil"}) {
    EXPECT_TRUE(log_.Contains(LogType::Warning, line)) << line;
  }
  // Nothing was cached: once the activity is there, the next call finds it.
  Run("F.StaticObject(P, 'currentActivity', P); F.Answer(P, 'IsInstall', true); later = bridge:IsInstallApp('x')");
  EXPECT_TRUE(Get<bool>("later"));
}

TEST_F(PlatformAndroidTest, JavaErrorsReachTheScriptNamingWhatIsMissing) {
  struct Case {
    const char* call;
    const char* text;
  };
  const Case cases[] = {
      {"bridge:Call('com.none.Thing.Run')", "java.lang.ClassNotFoundException: com.none.Thing"},
      {"bridge:Call('Fly', {1})", "NoSuchMethodError"},
      {"bridge:ReturnCallInt('IsInstall', {'x'})", "IsInstall(String) -> int"},
      {"bridge:Call('InstallAPK', {{}, 2})", "InstallAPK(int[], int)"},
      {"bridge:Call('InstallAPK', {function() end})", "cannot pass a function to Java"},
  };
  for (const Case& c : cases) {
    Run(std::string("ok, err = pcall(function() ") + c.call + " end)");
    EXPECT_FALSE(Get<bool>("ok")) << c.call;
    EXPECT_NE(Str("err").find(c.text), std::string::npos) << c.call << ": " << Str("err");
  }
  Run("F.Throw(P, 'IsInstall', 'java.lang.SecurityException: denied'); ok, err = pcall(bridge.IsInstallApp, bridge, 'x')");
  EXPECT_NE(Str("err").find("java.lang.SecurityException: denied"), std::string::npos);
}

TEST_F(PlatformAndroidTest, ScriptsMayMakeABridgeOfTheirOwn) {
  Run("own = LuaUsage.PlatformAndroid(); before = own.MainAndroidObject == nil; ok = own:Init(); "
      "differs = own ~= bridge");
  EXPECT_TRUE(Get<bool>("before"));
  EXPECT_TRUE(Get<bool>("ok"));
  EXPECT_TRUE(Get<bool>("differs"));
}

}  // namespace
}  // namespace LuaUsage
