// BasePlatformBridge's social operations, on the social kit.
#include <utility>

#include "engine/log.h"
#include "foundation/loom.h"
#include "kits/social/social_kit.h"
#include "platform/base_platform_bridge.h"

namespace LuaUsage {

using qz::kits::SocialKit;

namespace {

// The kit may complete on any thread; scripts run on the main one.
void OnMain(std::function<void()> call) {
  // Does not wait, so a kit thread is not held up while the main thread is busy.
  QZPlat::Loom::DispatchToMainThread(std::move(call), /*waitForExecution=*/false, /*safeMode=*/false);
}

const std::vector<std::string>& ReadPermissions() {
  static const std::vector<std::string> permissions = {"public_profile", "email", "user_friends", "user_age_range"};
  return permissions;
}

// Runs `action` at once when the kit is initialised, else once initialisation has finished
// (whatever its outcome).
void WhenInitialised(std::function<void()> action) {
  SocialKit& kit = SocialKit::Get();
  if (kit.IsInitialized()) {
    action();
    return;
  }
  // The action goes through OnMain because the kit may finish on another thread. In the branch
  // above it runs inside the caller instead, before this function returns, so callers must cope
  // with both.
  kit.Init([action = std::move(action)] { OnMain(action); }, nullptr);
}

}  // namespace

void BasePlatformBridge::Login_FB(LoginCallback loginCallback) {
  // Starts the thread facade on the main thread before a kit callback can need it for dispatching.
  QZPlat::Loom::Init();
  WhenInitialised([loginCallback = std::move(loginCallback)] {
    SocialKit& kit = SocialKit::Get();
    kit.ActivateApp();
    kit.LogInWithReadPermissions(ReadPermissions(), [loginCallback](const qz::kits::SocialLoginResult&) {
      SocialKit& k = SocialKit::Get();
      // Success is read from the kit's state, not from the result argument. The token is copied
      // here, so a logout before the main thread takes the call does not change what the callback
      // gets.
      auto token = k.IsLoggedIn() ? k.CurrentAccessToken() : std::nullopt;
      OnMain([loginCallback, token] {
        if (!loginCallback) return;
        if (token) {
          loginCallback(true, token->userId, token->tokenString);
        } else {
          loginCallback(false, "", "");
        }
      });
    });
  });
}

void BasePlatformBridge::Logout_FB() {
  SocialKit& kit = SocialKit::Get();
  if (kit.IsLoggedIn()) kit.LogOut();
}

void BasePlatformBridge::GetUserInfo_FB(InfoCallback callback) {
  SocialKit& kit = SocialKit::Get();
  if (!kit.IsLoggedIn()) {
    // Runs before the method returns, so callers must be ready for the callback inside their own
    // call.
    if (callback) callback(false, "client is not login");
    return;
  }
  QZPlat::Loom::Init();
  kit.GraphRequest("me?fields=id,name,picture", "GET", [callback](const qz::kits::SocialGraphResult& r) {
    // Copies the text, as r is a reference that may not outlive the kit's callback.
    OnMain([callback, raw = r.rawResult] {
      if (callback) callback(true, raw);
    });
  });
}

void BasePlatformBridge::GetFacebookAppLink(std::function<void(std::string)> handler) {
  QZPlat::Loom::Init();
  SocialKit::Get().GetAppLink([handler](const qz::kits::SocialAppLinkResult& r) {
    // One string serves both outcomes: an empty address means that the error text is handed over.
    OnMain([handler, text = r.url.empty() ? r.error : r.url] {
      if (handler) handler(text);
    });
  });
}

void BasePlatformBridge::Share2Facebook(const std::string& contentUrl, const std::string& title,
                                        const std::string& content, const std::string& imgPath, Action ok,
                                        Action fail) {
  // The image is parsed first and both before sharing, so a bad address throws with neither ok nor
  // fail called.
  const qz::kits::Uri img(imgPath);
  const qz::kits::Uri link(contentUrl);
  Share_FB(link, title, content, img, std::move(ok), std::move(fail));
}

void BasePlatformBridge::Share_FB(const qz::kits::Uri& contentUrl, const std::string& title,
                                  const std::string& content, const std::optional<qz::kits::Uri>& imgUrl, Action ok,
                                  Action fail) {
  QZPlat::Loom::Init();
  // Captures by copy, because the parameters are references and the action may run after Share_FB
  // has returned.
  WhenInitialised([=] {
    SocialKit::Get().ShareLink(contentUrl, title, content, imgUrl, [ok, fail](const qz::kits::SocialShareResult& r) {
      OnMain([ok, fail, cancelled = r.cancelled, error = r.error] {
        // A plain cancel has no error text and runs fail without a warning.
        if (cancelled || !error.empty()) {
          if (!error.empty()) qz::engine::Log::Warning("Facebook share error:" + error);
          if (fail) fail();
        } else if (ok) {
          ok();
        }
      });
    });
  });
}

}  // namespace LuaUsage
