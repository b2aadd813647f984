// SdkManager's social operations, on the social kit.
#include <utility>

#include "engine/handle.h"
#include "foundation/loom.h"
#include "platform/sdk_manager.h"

namespace {

using qz::kits::SocialKit;

// Runs `call` on the main thread while the component lives (the kit may answer on any thread,
// and after the component is gone). The handle is made on the main thread, before the kit call.
using Self = qz::engine::Handle<SdkManager>;
void OnMain(const Self& handle, std::function<void(SdkManager&)> call) {
  QZPlat::Loom::DispatchToMainThread(
      [handle, call = std::move(call)] {
        if (SdkManager* s = handle.Get()) call(*s);
      },
      /*waitForExecution=*/false, /*safeMode=*/false);
}

}  // namespace

void SdkManager::FBLogin() {
  QZPlat::Loom::Init();
  SocialKit& kit = SocialKit::Get();
  if (kit.IsInitialized()) {
    kit.ActivateApp();
    Login();
    return;
  }
  const Self self = Self::From(this);
  kit.Init([self] { OnMain(self, [](SdkManager& s) { s.InitCallback(); }); },
           [self](bool shown) { OnMain(self, [shown](SdkManager& s) { s.OnHideGame(shown); }); });
}

void SdkManager::InitCallback() {
  SocialKit& kit = SocialKit::Get();
  if (kit.IsInitialized()) {
    kit.ActivateApp();
    Login();
  } else {
    SendToLua(SDK_ID::FBLOGIN, false, {kInitFailedText});
  }
}

void SdkManager::OnHideGame(bool isGameShown) {
  if (!isGameShown) SendToLua(SDK_ID::FBLOGIN, false, {kInitFailedText});
}

void SdkManager::Login() {
  QZPlat::Loom::Init();
  const Self self = Self::From(this);
  SocialKit::Get().LogInWithReadPermissions(
      {"public_profile", "email", "user_friends", "user_age_range"}, [self](const qz::kits::SocialLoginResult& r) {
        OnMain(self, [r](SdkManager& s) { s.AuthCallback(r); });
      });
}

void SdkManager::AuthCallback(const qz::kits::SocialLoginResult& /*result*/) {
  SocialKit& kit = SocialKit::Get();
  auto token = kit.IsLoggedIn() ? kit.CurrentAccessToken() : std::nullopt;
  if (token) {
    SendToLua(SDK_ID::FBLOGIN, true, {token->tokenString});
  } else {
    SendToLua(SDK_ID::FBLOGIN, false, {});
  }
}

void SdkManager::FBLogout() {
  SocialKit::Get().LogOut();
  SendToLua(SDK_ID::FBOUT, true, {});
}

void SdkManager::FBShareLink(const qz::kits::Uri& uri, const std::string& contentTitle, const std::string& contentDesc,
                             const std::optional<qz::kits::Uri>& picUri, std::function<void()> ok,
                             std::function<void()> fail) {
  QZPlat::Loom::Init();
  const Self self = Self::From(this);
  SocialKit::Get().ShareLink(uri, contentTitle, contentDesc, picUri,
                             [self, ok = std::move(ok), fail = std::move(fail)](const qz::kits::SocialShareResult& r) {
                               const bool success = !r.cancelled && r.error.empty();
                               OnMain(self, [success, ok, fail](SdkManager& s) {
                                 s.SendToLua(SDK_ID::FBSHARE, success, {});
                                 if (success && ok) ok();
                                 if (!success && fail) fail();
                               });
                             });
}

void SdkManager::GraphReport(SDK_ID id, const std::string& query) {
  SocialKit& kit = SocialKit::Get();
  if (!kit.IsLoggedIn()) {
    SendToLua(id, false, {});
    return;
  }
  QZPlat::Loom::Init();
  const Self self = Self::From(this);
  kit.GraphRequest(query, "GET", [self, id](const qz::kits::SocialGraphResult& r) {
    OnMain(self, [id, raw = r.rawResult](SdkManager& s) { s.SendToLua(id, true, {raw}); });
  });
}

void SdkManager::GetFBInfo() { GraphReport(SDK_ID::FBINFO, "me?fields=id,name,picture"); }

void SdkManager::GetFBFriendInGame() { GraphReport(SDK_ID::FBFRIEND, "me/friends?fields=id,name,picture"); }
