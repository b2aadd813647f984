#include "foundation/qz_simple_task.h"

#include <optional>
#include <stdexcept>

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
      // Each start runs a fresh coroutine of the stored script function.
      .Method("StartWork",
              [](QZSimpleTask& t, lua_State* L) {
                if (const auto* fn = Tools::LuaTaskFunction(t.Task().get())) {
                  const qz::lua::LuaFunction task = *fn;
                  t.SetTask(Tools::MakeLuaTaskRoutine(L, task));
                }
                t.StartWork();
              })
      .Property(
          "Task",
          [](const QZSimpleTask& t) -> std::optional<qz::lua::LuaFunction> {
            if (const auto* fn = Tools::LuaTaskFunction(t.Task().get())) return *fn;
            return std::nullopt;
          },
          [](QZSimpleTask& t, lua_State* L, qz::lua::LuaFunction task) { t.SetTask(Tools::MakeLuaTaskRoutine(L, task)); });
  // A script function started on any behaviour runs as a fresh Lua coroutine, with the yields of a
  // task (nothing: next frame, a number: that many seconds); the engine binds the routine form.
  r.Extend<qz::engine::Component>().Method(
      "StartCoroutine", [](qz::engine::Component& c, lua_State* L, qz::lua::LuaFunction fn) {
        if (fn.IsNil()) throw std::invalid_argument("StartCoroutine: the routine is nil");
        return c.StartCoroutine(Tools::MakeLuaTaskRoutine(L, fn));
      });
}
