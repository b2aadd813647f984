// SdkManager's social operations, as scripts call them, against the fake social kit.
#include <gtest/gtest.h>

#include "platform/platform_test_support.h"
#include "platform/sdk_manager.h"

namespace {

class SdkSocialTest : public LuaUsage::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    auto obj = qz::engine::Engine::Get().CreateObject("Sdk");
    sdk_ = obj->AddComponent<SdkManager>();
    Step();
    vm_->SetGlobal("sdk", sdk_);
    Run(R"(
      S = QZFake.Social
      reports = {}
      sdk:SetSdkCallBack(function(id, ok, arr)
        reports[#reports + 1] = id .. ':' .. tostring(ok) .. ':' .. table.concat(arr, '+')
      end)
    )");
  }
  std::string Reports() {
    Run("_r = table.concat(reports, ' ')");
    return Str("_r");
  }
  qz::engine::Handle<SdkManager> sdk_;
};

TEST_F(SdkSocialTest, LoginReportsTheTokenOrTheInitFailure) {
  struct Case {
    const char* arm;
    const char* reports;
  };
  const Case cases[] = {
      {"", "1:true:fake-token"},
      {"S.SetInitFails(true)", "1:false:初始化FB失败"},
      {"S.LoginCancels()", "1:false:"},
      {"S.SetHideGame(false); S.SetInitFails(true)", "1:false:初始化FB失败 1:false:初始化FB失败"},
      {"S.SetInitialized(true)", "1:true:fake-token"},
  };
  for (const Case& c : cases) {
    Run(std::string("S.Reset(); reports = {}; ") + c.arm + "; sdk:FBLogin()");
    EXPECT_EQ(Reports(), c.reports) << c.arm;
  }
}

TEST_F(SdkSocialTest, HideGameAndAuthCallbackCalledByScripts) {
  Run("sdk:OnHideGame(true); sdk:OnHideGame(false); sdk:AuthCallback(nil); S.SetSession('7', 'tok'); sdk:AuthCallback()");
  EXPECT_EQ(Reports(), "1:false:初始化FB失败 1:false: 1:true:tok");
}

TEST_F(SdkSocialTest, LogoutAlwaysReportsSuccess) {
  Run("sdk:FBLogout(); S.SetSession('7', 'tok'); sdk:FBLogout()");
  EXPECT_EQ(Reports(), "2:true: 2:true:");
}

TEST_F(SdkSocialTest, ShareReportsBeforeItsCallback) {
  Run(R"(
    sdk:FBShareLink('https://game.example/p', 't', 'd', nil, function() reports[#reports + 1] = 'ok' end, nil)
    S.ShareFails('gone')
    sdk:FBShareLink('https://game.example/p', 't', 'd', 'https://game.example/i.png', nil,
                    function() reports[#reports + 1] = 'fail' end)
  )");
  EXPECT_EQ(Reports(), "3:true: ok 3:false: fail");
}

TEST_F(SdkSocialTest, GraphReportsNeedAUserAndPassRawText) {
  Run(R"(
    sdk:GetFBInfo(); sdk:GetFBFriendInGame()
    S.SetSession('7', 'tok')
    S.SetGraphAnswer('me?fields=id,name,picture', 'me-raw')
    S.SetGraphAnswer('me/friends?fields=id,name,picture', 'friends-raw')
    sdk:GetFBInfo(); sdk:GetFBFriendInGame()
  )");
  EXPECT_EQ(Reports(), "4:false: 5:false: 4:true:me-raw 5:true:friends-raw");
}

TEST_F(SdkSocialTest, ACompletionAfterTheComponentIsGoneReportsNothing) {
  Run("S.SetMode('deferred'); sdk:FBLogin()");
  qz::engine::Engine::Get().DestroyImmediate(sdk_);
  Run("S.CompleteOnThread(); S.CompleteOnThread()");
  Step(3);
  EXPECT_EQ(Reports(), "");
}

}  // namespace
