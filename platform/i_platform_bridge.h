// LuaUsage.IPlatformBridge: the scripts' road to the Android side (and the social kit). Scripts
// may implement it with a table; the process-wide bridge (PlatformTransfer.Bridage) is a
// PlatformAndroid.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kits/social/uri.h"

namespace LuaUsage {

class IPlatformBridge {
 public:
  // A reply handler: the reply's value (nothing for a null value).
  using MsgHandler = std::function<void(std::optional<std::string>)>;
  // (logged in, user id, access token text).
  using LoginCallback = std::function<void(bool, std::string, std::string)>;
  // (logged in, raw result text or the reason).
  using InfoCallback = std::function<void(bool, std::string)>;
  using Action = std::function<void()>;

  virtual ~IPlatformBridge() = default;

  virtual bool Init() = 0;
  virtual void Destroy() = 0;
  // Arms `msgHandler` for the next reply carrying `cmd`.
  virtual void SendMessage(const std::string& cmd, MsgHandler msgHandler) = 0;
  virtual void OnRecvMessage(const std::string& msg) = 0;
  virtual bool IsInstallApp(const std::string& bundleIdentify) = 0;
  virtual void InstallApp(const std::string& url) = 0;
  virtual bool LanuchApp(const std::string& bundleIdentify, const std::string& activtyName) = 0;
  virtual bool SetClipboardText(const std::string& txt) = 0;
  virtual void Login_FB(LoginCallback loginCallback) = 0;
  virtual void Logout_FB() = 0;
  virtual void GetUserInfo_FB(InfoCallback callback) = 0;
  virtual void Share_FB(const qz::kits::Uri& contentUrl, const std::string& title, const std::string& content,
                        const std::optional<qz::kits::Uri>& imgUrl, Action ok, Action fail) = 0;
};

}  // namespace LuaUsage
