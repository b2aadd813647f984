/*
 * Forwards the proxy template's two helpers to the thread facade, which keeps loom.h out of the
 * header.
 */
#include "platform/android_handler.h"

#include "foundation/loom.h"

namespace LuaUsage::detail {

void InitLoomForProxy() { QZPlat::Loom::Init(); }

void DispatchProxyCall(std::function<void()> call) {
  QZPlat::Loom::DispatchToMainThread(std::move(call), /*waitForExecution=*/false, /*safeMode=*/false);
}

}  // namespace LuaUsage::detail
