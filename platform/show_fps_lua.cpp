// LuaUsage.ShowFPS for scripts: f_UpdateInterval (read and write); made with AddComponent.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "platform/platform_services_lua.h"
#include "platform/show_fps.h"

void RegisterShowFpsLua(qz::lua::Registry& r) {
  r.Namespace("LuaUsage").Class<LuaUsage::ShowFPS, qz::engine::Component>("ShowFPS").Field("f_UpdateInterval", &LuaUsage::ShowFPS::f_UpdateInterval);
}
