#include "platform/platform_transfer.h"

#include <exception>

#include "engine/log.h"
#include "platform/platform_android.h"
#include "platform/post_exception_info.h"

namespace LuaUsage {

namespace {
// The hook and PostException run on the main thread; the flag is per thread so that an entry
// another thread writes meanwhile is not mistaken for ours.
thread_local bool t_posting = false;

class PostingScope {
 public:
  PostingScope() : previous_(t_posting) { t_posting = true; }
  ~PostingScope() { t_posting = previous_; }
  PostingScope(const PostingScope&) = delete;
  PostingScope& operator=(const PostingScope&) = delete;

 private:
  bool previous_;
};

// Made and read on the main thread only (scripts and the message channel run there).
std::shared_ptr<IPlatformBridge>& Impl() {
  static std::shared_ptr<IPlatformBridge> impl;
  return impl;
}
}  // namespace

std::shared_ptr<IPlatformBridge> PlatformTransfer::Bridage() {
  auto& impl = Impl();
  if (!impl) impl = std::make_shared<PlatformAndroid>();
  return impl;
}

bool PlatformTransfer::Init() { return Bridage()->Init(); }

void PlatformTransfer::Destroy() { Bridage()->Destroy(); }

void PlatformTransfer::ResetForTests() { Impl().reset(); }

void PlatformTransfer::RecvMessage(const std::string& msg) { Bridage()->OnRecvMessage(msg); }

void PlatformTransfer::Awake() {
  DefineMessage("RecvMessage", [this](const std::string& msg) { RecvMessage(msg); });
}

bool PlatformTransfer::IsPosting() { return t_posting; }

void PlatformTransfer::PostException(const std::string& name, const std::string& reason,
                                     const std::string& stacktrace) {
  PostingScope scope;
  PostExceptionInfo info;
  info.name = name;
  info.reason = reason;
  info.stack = stacktrace;
  const std::string line = info.ToJson();
  try {
    qz::engine::Log::Error(line);
  } catch (const std::exception& e) {
    qz::engine::Log::Exception(e);
  }
}

}  // namespace LuaUsage
