/*
 * Ties text names to the foundation's component classes in the engine's ComponentRegistry, so that
 * a component can be found by name. The names spell the namespace with a dot instead of the C++
 * double colon. Scene files refer to them, so renaming a class must leave its text alone.
 */
#include "engine/component_registry.h"
#include "foundation/engine_activity_watch.h"
#include "foundation/event_center.h"
#include "foundation/foundation_lua.h"
#include "foundation/main_thread_dispatch_helper.h"
#include "foundation/qz_simple_task.h"
#include "foundation/task_timer.h"
#include "foundation/thread_pool_scheduler.h"

void RegisterFoundationComponents() {
  using qz::engine::ComponentRegistry;
  ComponentRegistry::Register<TaskTimer>("TaskTimer").Field("ListCount", &TaskTimer::ListCount);
  ComponentRegistry::Register<EventHandleModel::EventCenter>("EventHandleModel.EventCenter");
  ComponentRegistry::Register<Tools::QZSimpleTask>("Tools.QZSimpleTask");
  ComponentRegistry::Register<QZPlat::ThreadPoolScheduler>("QZPlat.ThreadPoolScheduler");
  // The thread facade keeps one of each on objects of its own.
  ComponentRegistry::RegisterLookupOnly<QZPlat::MainThreadDispatchHelper>("QZPlat.MainThreadDispatchHelper");
  ComponentRegistry::RegisterLookupOnly<QZPlat::EngineActivityWatch>("QZPlat.EngineActivityWatch");
}
