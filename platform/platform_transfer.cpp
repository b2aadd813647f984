#include "platform/platform_transfer.h"

#include <exception>

#include "engine/log.h"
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
}  // namespace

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
