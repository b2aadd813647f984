// SocialKit: the outside social login and sharing kit (init, login with read permissions, logout,
// access token, graph requests, app link, link sharing).
//
// Completions may arrive on the caller's thread, later, or on a thread of the kit: receivers that
// touch scripts hand them over to the main thread. Every member may be called from any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kits/social/uri.h"

namespace qz::kits {

struct SocialAccessToken {
  std::string userId;
  std::string tokenString;
  std::vector<std::string> permissions;
};

struct SocialLoginResult {
  bool cancelled = false;
  std::string error;      // empty on success
  std::string rawResult;  // the kit's raw JSON text
  std::optional<SocialAccessToken> accessToken;
};

struct SocialGraphResult {
  std::string rawResult;  // the server's answer, error answers included
  std::string error;      // empty when the server answered without an error
};

struct SocialAppLinkResult {
  std::string url;  // empty when the kit has none
  std::string error;
  std::string rawResult;
};

struct SocialShareResult {
  bool cancelled = false;
  std::string error;  // empty on success
  std::string postId;
  std::string rawResult;
};

class SocialKit {
 public:
  using InitDelegate = std::function<void()>;
  using HideGameDelegate = std::function<void(bool isGameShown)>;
  using LoginDelegate = std::function<void(const SocialLoginResult&)>;
  using GraphDelegate = std::function<void(const SocialGraphResult&)>;
  using AppLinkDelegate = std::function<void(const SocialAppLinkResult&)>;
  using ShareDelegate = std::function<void(const SocialShareResult&)>;

  virtual ~SocialKit() = default;

  // The process's kit (the fake: the stand-in has no other).
  static SocialKit& Get();

  virtual bool IsInitialized() const = 0;
  // Starts initialising; `onInitComplete` runs when it has finished, whatever the outcome (read
  // IsInitialized then). `onHideGame` (may be empty) is the kit's hide-game notice.
  virtual void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) = 0;
  // Logs the app-activation event.
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDelegate done) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
  virtual void LogOut() = 0;
  // A graph request, e.g. ("me?fields=id,name,picture", "GET").
  virtual void GraphRequest(const std::string& query, const std::string& method, GraphDelegate done) = 0;
  virtual void GetAppLink(AppLinkDelegate done) = 0;
  virtual void ShareLink(const Uri& contentUrl, const std::string& contentTitle, const std::string& contentDescription,
                         const std::optional<Uri>& photoUrl, ShareDelegate done) = 0;
};

}  // namespace qz::kits
