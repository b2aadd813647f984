#include "foundation/qz_simple_task.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "binding/registry.h"
#include "foundation/foundation_lua.h"
#include "foundation/lua_task_routine.h"

void RegisterQZSimpleTaskLua(qz::lua::Registry& r) {
  using Tools::QZSimpleTask;
  r.Namespace("Tools")
      .Class<QZSimpleTask, qz::engine::Component>("QZSimpleTask")
      .StaticMethod("StartTask",
                    [](lua_State* L, qz::lua::LuaFunction task, std::function<void()> finished) {
                      QZSimpleTask::StartTask(Tools::MakeLuaTaskRoutine(L, task), std::move(finished));
                    })
      .Method("StartWork", &QZSimpleTask::StartWork)
      .Property(
          "Task", [](const QZSimpleTask&) { return nullptr; },
          [](QZSimpleTask& t, lua_State* L, qz::lua::LuaFunction task) { t.SetTask(Tools::MakeLuaTaskRoutine(L, task)); });
}
