// LuaUsage.PlatformTransfer for scripts: the component (RecvMessage) and its statics (Init,
// Destroy, Bridage, PostException).
#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "platform/platform_crash_lua.h"
#include "platform/platform_transfer.h"

// Bridage is a function in C++ but a property for scripts, and its first read makes the bridge.
// The class extends the engine's Component, so the engine's bindings have to be added before this
// runs.
void RegisterPlatformTransferLua(qz::lua::Registry& r) {
  using LuaUsage::PlatformTransfer;
  r.Namespace("LuaUsage")
      .Class<PlatformTransfer, qz::engine::Component>("PlatformTransfer")
      .StaticMethod("PostException", &PlatformTransfer::PostException)
      .StaticMethod("Init", &PlatformTransfer::Init)
      .StaticMethod("Destroy", &PlatformTransfer::Destroy)
      .StaticProperty("Bridage", &PlatformTransfer::Bridage)
      .Method("RecvMessage", &PlatformTransfer::RecvMessage);
}
