// LuaUsage.BasePlatformBridge: one-shot reply handlers keyed by a command word and the parser of
// the Android side's replies ({"cmd": ..., "value": ...}).
//
// Replies: the entry of the reply's command is taken out before its handlers run; every handler
// runs (in the order added) even when one throws, and the first error is raised after them. A
// handler added while they run (for any command) belongs to a new entry and waits for the next
// reply. A reply that is not JSON, not a JSON object, or has no string "cmd" is logged as
// "OnRecvMessage error:jsonMsg is nil" and changes nothing.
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
  virtual void SystemShare(const std::string& /*title*/, const std::string& /*content*/, const std::string& /*imgPath*/) {}

  // Commands with an armed entry (tests and diagnostics).
  std::size_t PendingCommands() const { return mPlatformMsgHandler ? mPlatformMsgHandler->size() : 0; }

 protected:
  virtual void OnSendMessage(const std::string& cmd) = 0;

 private:
  std::optional<std::map<std::string, std::vector<MsgHandler>>> mPlatformMsgHandler;
};

}  // namespace LuaUsage
