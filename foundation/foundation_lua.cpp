#include "foundation/foundation_lua.h"

#include "engine/component_registry.h"
#include "foundation/event_center.h"
#include "foundation/task_timer.h"

void RegisterFoundationComponents() {
  qz::engine::ComponentRegistry::Register<TaskTimer>("TaskTimer");
  qz::engine::ComponentRegistry::Register<EventHandleModel::EventCenter>("EventHandleModel.EventCenter");
}

void RegisterFoundationLua(qz::lua::Registry& r) {
  RegisterFoundationComponents();
  RegisterQZLoggerLua(r);
  RegisterQZPlatConstantLua(r);
  RegisterEngineObjectExtensionsLua(r);
  RegisterQZNetToolKitLua(r);
  RegisterLoomLua(r);
  RegisterEventCenterLua(r);
  RegisterTaskTimerLua(r);
  RegisterQZSimpleTaskLua(r);
}
