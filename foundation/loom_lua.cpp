#include "foundation/loom.h"

#include <optional>

#include "binding/registry.h"
#include "engine/log.h"
#include "foundation/foundation_lua.h"
#include "foundation/main_thread_dispatcher.h"

namespace {

using qz::lua::LuaFunction;
using qz::lua::LuaRef;

// A script function as an action. Script functions run on the main thread only, so every form
// that would take one to a worker runs it there instead.
QZPlat::Action AsAction(LuaFunction fn) {
  if (fn.IsNil()) return nullptr;
  return [fn = std::move(fn)] { fn.Call(); };
}

// StartSingleThread with a script function: queued for the main thread; with safeMode its error
// is written to the engine's error log instead of leaving the pump.
void QueueScriptThread(QZPlat::Action body, bool safeMode) {
  QZPlat::Loom::Init();
  if (!body) return;
  QZPlat::Loom::QueueOnMainThread([body = std::move(body), safeMode] {
    if (!safeMode) {
      body();
      return;
    }
    try {
      body();
    } catch (const std::exception& e) {
      qz::engine::Log::Error(std::string(e.what()) + "\n\n");
    }
  });
}

LuaRef Returned(const std::any& r) {
  if (const auto* v = std::any_cast<LuaRef>(&r)) return *v;
  return LuaRef();
}

}  // namespace

void RegisterLoomLua(qz::lua::Registry& r) {
  using QZPlat::Loom;
  using QZPlat::MainThreadDispatcher;
  using QZPlat::ThreadPriority;

  r.Namespace("System.Threading")
      .Enum<ThreadPriority>("ThreadPriority", {{"Lowest", ThreadPriority::Lowest},
                                               {"BelowNormal", ThreadPriority::BelowNormal},
                                               {"Normal", ThreadPriority::Normal},
                                               {"AboveNormal", ThreadPriority::AboveNormal},
                                               {"Highest", ThreadPriority::Highest}});

  auto dispatch = [](LuaFunction dispatchCall, bool waitForExecution, bool safeMode) {
    MainThreadDispatcher::DispatchToMainThread(AsAction(std::move(dispatchCall)), waitForExecution, safeMode);
  };
  auto dispatchReturn = [](LuaFunction dispatchCall, bool safeMode) -> LuaRef {
    if (dispatchCall.IsNil()) return LuaRef();
    return Returned(MainThreadDispatcher::DispatchToMainThreadReturn(
        [fn = std::move(dispatchCall)]() -> std::any { return fn.Call<LuaRef>(); }, safeMode));
  };
  auto queue = qz::lua::overloads(
      [](LuaFunction action) { MainThreadDispatcher::QueueOnMainThread(AsAction(std::move(action))); },
      [](LuaFunction action, float time) { MainThreadDispatcher::QueueOnMainThread(AsAction(std::move(action)), time); });

  r.Namespace("QZPlat")
      .Class<Loom>("Loom")
      .StaticMethod("Init", &Loom::Init)
      .StaticMethod("StartSingleThread",
                    qz::lua::overloads(
                        [](LuaFunction targetMethod, ThreadPriority, bool safeMode) {
                          QueueScriptThread(AsAction(std::move(targetMethod)), safeMode);
                        },
                        [](LuaFunction targetMethod, LuaRef argument, ThreadPriority, bool safeMode) {
                          QZPlat::Action body;
                          if (!targetMethod.IsNil()) {
                            body = [fn = std::move(targetMethod), arg = std::move(argument)] { fn.Call(arg); };
                          }
                          QueueScriptThread(std::move(body), safeMode);
                        }))
      .StaticMethod("AbortRunningThreads", &Loom::AbortRunningThreads)
      .StaticMethod("WaitForSeconds", &Loom::WaitForSeconds)
      .StaticMethod("WaitForNextFrame", &Loom::WaitForNextFrame)
      .StaticMethod("SleepOrAbortIfEngineInactive", &Loom::SleepOrAbortIfEngineInactive)
      .StaticMethod("DispatchToMainThread", dispatch)
      .StaticMethod("DispatchToMainThreadReturn", dispatchReturn)
      .StaticMethod("QueueOnMainThread", queue)
      .StaticMethod("CheckIfMainThread", &Loom::CheckIfMainThread)
      .StaticMethod("CheckEngineActive", &Loom::CheckEngineActive);

  r.Namespace("QZPlat")
      .Class<MainThreadDispatcher>("MainThreadDispatcher")
      .StaticMethod("Init", &MainThreadDispatcher::Init)
      .StaticMethod("QueueOnMainThread", queue)
      .StaticMethod("DispatchToMainThread", dispatch)
      .StaticMethod("DispatchToMainThreadReturn", dispatchReturn)
      .StaticMethod("DispatchActionsIfPresent", &MainThreadDispatcher::DispatchActionsIfPresent)
      .StaticMethod("RunActioin", &MainThreadDispatcher::RunActioin)
      .StaticMethod("RunDelayAction", &MainThreadDispatcher::RunDelayAction)
      .StaticMethod("IsEnable", &MainThreadDispatcher::IsEnable)
      .StaticProperty("currentFrame", &MainThreadDispatcher::currentFrame)
      .StaticProperty("helperCreated", &MainThreadDispatcher::helperCreated);
}
