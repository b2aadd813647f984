// LuaUsage.PlatformTransfer: the component that receives the Android side's replies (its
// "RecvMessage" message, sent by object name through the engine's message channel) and the
// statics that hold the process-wide platform bridge. It also carries the crash report writer,
// which the script host needs from its first step on.
//
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "platform/i_platform_bridge.h"

namespace LuaUsage {

class PlatformTransfer : public qz::engine::Component {
 public:
  // The process-wide bridge: a PlatformAndroid made on first read (without Init) and kept.
  static std::shared_ptr<IPlatformBridge> Bridage();
  static bool Init();
  static void Destroy();

  // Hands a reply to the bridge.
  void RecvMessage(const std::string& msg);
  void Awake() override;

  // Writes one crash report line (PostExceptionInfo JSON) to the engine's error log. When writing
  // to the error log fails, the failure goes to the exception log instead. Main thread.
  static void PostException(const std::string& name, const std::string& reason, const std::string& stacktrace);

  // True while PostException runs on this thread; the crash hook ignores the entries it writes.
  static bool IsPosting();

  // Tests: forgets the process-wide bridge.
  static void ResetForTests();
};

}  // namespace LuaUsage
