// LuaUsage.PlatformTransfer for scripts: the static crash report writer.
#include "binding/registry.h"
#include "platform/platform_crash_lua.h"
#include "platform/platform_transfer.h"

void RegisterPlatformTransferLua(qz::lua::Registry& r) {
  r.Namespace("LuaUsage")
      .Class<LuaUsage::PlatformTransfer>("PlatformTransfer")
      .StaticMethod("PostException", &LuaUsage::PlatformTransfer::PostException);
}
