/*
 * Fills one registry with the script bindings of the platform bridge by running four narrower
 * registration functions in turn.
 */
#include "platform/platform_bridge_lua.h"

#include "engine/component_registry.h"
#include "platform/platform_transfer.h"
#include "platform/sdk_manager.h"

void RegisterPlatformBridgeLua(qz::lua::Registry& r) {
  RegisterBasePlatformBridgeLua(r);
  RegisterPlatformAndroidLua(r);
  RegisterAndroidHandlerLua(r);
  RegisterSdkManagerLua(r);
}
