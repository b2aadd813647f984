// The bridge's social operations, as scripts call them, against the fake social kit.
#include <gtest/gtest.h>

#include "platform/base_platform_bridge.h"
#include "platform/platform_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::LogType;

class BridgeSocialTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Run(R"(
      bridge = LuaUsage.PlatformTransfer.Bridage; S = QZFake.Social
      got = {}
      function note(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring(select(i, ...)) end
        got[#got + 1] = table.concat(t, '|') end
      function ops() local t = {} for _, c in ipairs(S.Calls()) do t[#t + 1] = c.op end return table.concat(t, ',') end
    )");
  }
  std::string Got() {
    Run("_g = table.concat(got, ' ')");
    return Str("_g");
  }
  std::string Ops() {
    Run("_o = ops()");
    return Str("_o");
  }
};

TEST_F(BridgeSocialTest, LoginInitialisesTheKitActivatesAndAsksTheFourPermissions) {
  Run("bridge:Login_FB(note); perms = table.concat(S.Calls()[3].args, ',')");
  EXPECT_EQ(Ops(), "Init,ActivateApp,LogIn");
  EXPECT_EQ(Str("perms"), "public_profile,email,user_friends,user_age_range");
  EXPECT_EQ(Got(), "true|10001|fake-token");
  Run("got = {}; S.LoginCancels(); S.ClearSession(); bridge:Login_FB(note); bridge:Login_FB(nil)");
  EXPECT_EQ(Got(), "false||") << "an initialised kit logs in at once; a nil callback is skipped";
}

TEST_F(BridgeSocialTest, AKitThreadCompletionReachesTheScriptOnALaterFrame) {
  Run("S.SetMode('thread'); bridge:Login_FB(note); now = #got");
  EXPECT_EQ(Get<int>("now"), 0);
  Step(3);
  EXPECT_EQ(Got(), "true|10001|fake-token");
}

TEST_F(BridgeSocialTest, UserInfoNeedsALoggedInUser) {
  Run("bridge:GetUserInfo_FB(note)");
  EXPECT_EQ(Got(), "false|client is not login");
  EXPECT_EQ(Ops(), "") << "no graph request without a user";
  Run(R"(got = {}; S.SetSession('7', 'tok'); S.SetGraphAnswer('me?fields=id,name,picture', '{"id":"7"}')
         bridge:GetUserInfo_FB(note); S.SetGraphAnswer('me?fields=id,name,picture', '{"error":1}', 'denied')
         bridge:GetUserInfo_FB(note))");
  EXPECT_EQ(Got(), R"(true|{"id":"7"} true|{"error":1})") << "errors come back as raw text with true";
}

TEST_F(BridgeSocialTest, LogoutOnlyWhenLoggedIn) {
  Run("bridge:Logout_FB(); first = ops(); S.SetSession('7', 'tok'); bridge:Logout_FB(); second = ops()");
  EXPECT_EQ(Str("first"), "");
  EXPECT_EQ(Str("second"), "LogOut");
}

TEST_F(BridgeSocialTest, ShareOutcomesPickTheCallback) {
  struct Case {
    const char* arm;
    const char* got;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {"S.ShareSucceeds()", "ok", nullptr},
      {"S.ShareCancels()", "fail", nullptr},
      {"S.ShareFails('network down')", "fail", "Facebook share error:network down"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    Run(std::string("got = {}; ") + c.arm +
        "; bridge:Share_FB('https://game.example/p', 't', 'c', nil, function() note('ok') end, "
        "function() note('fail') end)");
    EXPECT_EQ(Got(), c.got) << c.arm;
    EXPECT_EQ(log_.Contains(LogType::Warning, "Facebook share error"), c.warning != nullptr) << c.arm;
    if (c.warning) {
      EXPECT_TRUE(log_.Contains(LogType::Warning, c.warning)) << c.arm;
    }
  }
}

TEST_F(BridgeSocialTest, Share2FacebookRefusesTextThatIsNoAddress) {
  Run(R"(
    ok, err = pcall(bridge.Share2Facebook, bridge, 'not an address', 't', 'c', '/pics/a.png', nil, nil)
    shared = ops()
    bridge:Share2Facebook('https://game.example/p', 't', 'c', '/pics/a.png', function() note('ok') end, nil)
    photo = S.Calls()[#S.Calls()].args[4]
  )");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Str("err").find("Invalid URI"), std::string::npos) << Str("err");
  EXPECT_EQ(Str("shared"), "") << "nothing was shared";
  EXPECT_EQ(Got(), "ok");
  EXPECT_EQ(Str("photo"), "file:///pics/a.png");
}

TEST_F(BridgeSocialTest, AppLinkGivesTheAddressOrTheError) {
  Run(R"(S.SetAppLink('https://app.link/x'); bridge:GetFacebookAppLink(note)
         S.SetAppLink('', 'no link'); bridge:GetFacebookAppLink(note))");
  EXPECT_EQ(Got(), "https://app.link/x no link");
}

}  // namespace
}  // namespace LuaUsage
