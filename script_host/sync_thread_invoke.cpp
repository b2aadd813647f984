#include "script_host/sync_thread_invoke.h"

#include <exception>

#include "engine/log.h"

namespace LuaUsage {

void SyncThreadInvoke::Update() {
  auto action = queue_->Take();
  if (!action || !*action) return;
  try {
    (*action)();
  } catch (const std::exception& e) {
    qz::engine::Log::Exception(e);
  } catch (...) {
    qz::engine::Log::Exception("unknown exception in a queued action", "");
  }
}

}  // namespace LuaUsage
