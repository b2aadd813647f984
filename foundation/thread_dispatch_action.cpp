/*
 * Runs the stored call and sets the executed flag last on each path, even when the call throws, so
 * a thread that sees the flag set also sees the finished result.
 */
#include "foundation/thread_dispatch_action.h"

#include <exception>

#include "engine/log.h"

namespace QZPlat {

void ThreadDispatchAction::ExecuteDispatch() {
  try {
    if (call_) dispatchExecutionResult_ = call_();
  } catch (const std::exception& e) {
    executed_.store(true, std::memory_order_release);
    if (!safeMode_) throw;
    qz::engine::Log::Info(e.what());
    return;
  } catch (...) {
    executed_.store(true, std::memory_order_release);
    if (!safeMode_) throw;
    qz::engine::Log::Info("unknown exception");
    return;
  }
  executed_.store(true, std::memory_order_release);
}

}  // namespace QZPlat
