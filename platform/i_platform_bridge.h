// LuaUsage.IPlatformBridge: the scripts' road to the Android side (and the social kit). Scripts
// may implement it with a table; the process-wide bridge (PlatformTransfer.Bridage) is a
// PlatformAndroid.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace LuaUsage {

class IPlatformBridge {
 public:
  // A reply handler: the reply's value (nothing for a null value).
  using MsgHandler = std::function<void(std::optional<std::string>)>;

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
};

}  // namespace LuaUsage
