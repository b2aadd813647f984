/*
 * Passes the registry the addresses of both switches, not their values, as static fields of one
 * script class.
 */
#include "foundation/qz_plat_constant.h"

#include "binding/registry.h"
#include "foundation/foundation_lua.h"

void RegisterQZPlatConstantLua(qz::lua::Registry& r) {
  r.Class<QZPlatConstant>("QZPlatConstant")
      .StaticField("IsQuitGame", &QZPlatConstant::IsQuitGame)
      .StaticField("isWithHall", &QZPlatConstant::isWithHall);
}
