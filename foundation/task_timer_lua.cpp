/*
 * Registers TaskTimer with the Lua registry as a class based on Component, mostly by binding
 * member functions directly under their C++ names.
 */
#include "foundation/task_timer.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "binding/registry.h"
#include "foundation/foundation_lua.h"

void RegisterTaskTimerLua(qz::lua::Registry& r) {
  // AddJob goes through a lambda that takes a plain std::function and moves it into the job.
  // SetListCount and the ListCount field reach the same member, while isPlay is registered with
  // its getter alone.
  r.Class<TaskTimer, qz::engine::Component>("TaskTimer")
      .Method("AddJob", [](TaskTimer& t, std::function<void()> job, float delay,
                           bool isLoop) { return t.AddJob(std::move(job), delay, isLoop); })
      .Method("FindJob", &TaskTimer::FindJob)
      .Method("DoJobNow", &TaskTimer::DoJobNow)
      .Method("PauseJob", &TaskTimer::PauseJob)
      .Method("RestoreJob", &TaskTimer::RestoreJob)
      .Method("RemoveJob", &TaskTimer::RemoveJob)
      .Method("RemoveAllJob", &TaskTimer::RemoveAllJob)
      .Method("StartTimer", &TaskTimer::StartTimer)
      .Method("PauseTimer", &TaskTimer::PauseTimer)
      .Method("StopTimer", &TaskTimer::StopTimer)
      .Method("Dispose", &TaskTimer::Dispose)
      .Method("SetListCount", &TaskTimer::SetListCount)
      .Field("ListCount", &TaskTimer::ListCount)
      .Property("isPlay", &TaskTimer::isPlay);
}
