/*
 * Calls the register function of each bound foundation class file in turn on one registry.
 */
#include "foundation/foundation_lua.h"

void RegisterFoundationLua(qz::lua::Registry& r) {
  RegisterQZLoggerLua(r);
  RegisterQZPlatConstantLua(r);
  RegisterEngineObjectExtensionsLua(r);
  RegisterQZNetToolKitLua(r);
  RegisterLoomLua(r);
  RegisterEventCenterLua(r);
  RegisterTaskTimerLua(r);
  RegisterQZSimpleTaskLua(r);
}
