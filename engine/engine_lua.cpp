/*
 * Binds the engine's script-facing classes by handing the caller's one registry to a separate
 * function per area, so a new area needs its call added here.
 */
#include "engine/engine_lua.h"

#include "binding/registry.h"

namespace qz::engine {

void RegisterEngineLua(qz::lua::Registry& r) {
  RegisterValueTypesLua(r);
  RegisterApplicationLua(r);
  RegisterTimeLua(r);
  RegisterDebugLua(r);
  RegisterObjectLua(r);
  RegisterResourcesLua(r);
  RegisterSceneObjectLua(r);
  RegisterComponentLua(r);
  RegisterTransformLua(r);
  RegisterScreenLua(r);
  RegisterInputLua(r);
  RegisterCameraLua(r);
  RegisterAnimationLua(r);
  RegisterSceneManagerLua(r);
  RegisterSceneManagerLua(r);
}

}  // namespace qz::engine
