// LuaUsage.BasePlatformBridge: one-shot reply handlers keyed by a command word and the parser of
// the Android side's replies ({"cmd": ..., "value": ...}).
//
// Replies: the entry of the reply's command is taken out before its handlers run; every handler
// runs (in the order added) even when one throws, and the first error is raised after them. A
// handler added while they run (for any command) belongs to a new entry and waits for the next
// reply. A reply that is not JSON, not a JSON object, or has no string "cmd" is logged as
// "OnRecvMessage error:jsonMsg is nil" and changes nothing.
//
// Social operations go to the social kit; its completions, from whatever thread, reach the
// callbacks on the main thread. Null callbacks are not called.
//
// Main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/i_platform_bridge.h"

namespace LuaUsage {

class BasePlatformBridge : public IPlatformBridge {
 public:
  // The Android side's reply.
  struct PlatformMsg {
    std::string cmd;
    std::optional<std::string> value;
  };

  // Reads a reply: nothing when the text is not a JSON object with a string "cmd". A "value" that
  // is null or missing stays empty; a value that is not a string is kept as its JSON text.
  static std::optional<PlatformMsg> ParseMsg(const std::string& msg);

  bool Init() override { return false; }
  void Destroy() override {}
  void SendMessage(const std::string& cmd, MsgHandler msgHandler) final;
  void OnRecvMessage(const std::string& msg) override;
  void InstallApp(const std::string& /*url*/) override {}
  bool IsInstallApp(const std::string& /*bundleIdentify*/) override { return false; }
  bool LanuchApp(const std::string& /*bundleIdentify*/, const std::string& /*activtyName*/) override { return false; }
  bool SetClipboardText(const std::string& /*txt*/) override { return false; }
  // Initialises the kit when needed, logs the app activation and logs in with the read
  // permissions "public_profile", "email", "user_friends", "user_age_range"; then (true, user id,
  // token) when logged in, else (false, "", "").
  void Login_FB(LoginCallback loginCallback) override;
  void Logout_FB() override;
  // GET "me?fields=id,name,picture": (true, raw result text); not logged in: (false,
  // "client is not login") at once.
  void GetUserInfo_FB(InfoCallback callback) override;
  // The app link's address, or the error text when there is none.
  virtual void GetFacebookAppLink(std::function<void(std::string)> handler);
  // Makes addresses of imgPath, then of contentUrl (std::invalid_argument for text that is not an
  // absolute address; nothing is shared), then Share_FB.
  virtual void Share2Facebook(const std::string& contentUrl, const std::string& title, const std::string& content,
                              const std::string& imgPath, Action ok, Action fail);
  // Shares the link (initialising the kit when needed): cancelled or an error -> fail (with the
  // warning "Facebook share error:<error>" when there is an error text), else ok.
  void Share_FB(const qz::kits::Uri& contentUrl, const std::string& title, const std::string& content,
                const std::optional<qz::kits::Uri>& imgUrl, Action ok, Action fail) override;
  virtual void SystemShare(const std::string& /*title*/, const std::string& /*content*/, const std::string& /*imgPath*/) {}

  // Commands with an armed entry (tests and diagnostics).
  std::size_t PendingCommands() const { return mPlatformMsgHandler ? mPlatformMsgHandler->size() : 0; }

 protected:
  virtual void OnSendMessage(const std::string& cmd) = 0;

 private:
  std::optional<std::map<std::string, std::vector<MsgHandler>>> mPlatformMsgHandler;
};

}  // namespace LuaUsage
