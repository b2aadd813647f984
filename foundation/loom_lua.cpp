/*
 * Exposes the thread facade, the pool scheduler and the main-thread dispatcher to Lua. Script
 * functions are wrapped as C++ actions; start and queue requests go to the dispatcher's queue,
 * while pool work is wrapped in ScriptWorker objects that send each call back to the main thread
 * and wait for it. RegisterLoomLua ties these pieces together and registers the same dispatch
 * lambdas under both Loom and MainThreadDispatcher.
 */
#include "foundation/loom.h"

#include <optional>
#include <vector>

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "binding/registry.h"
#include "engine/log.h"
#include "foundation/foundation_lua.h"
#include "foundation/main_thread_dispatcher.h"

namespace {

using qz::lua::LuaFunction;
using qz::lua::LuaRef;
using qz::lua::LuaTable;

// A script function as an action. Script functions run on the main thread only, so every form
// that would take one to a worker runs it there instead.
QZPlat::Action AsAction(LuaFunction fn) {
  // Nil becomes an empty Action, not a lambda that would call nil later, so QueueScriptThread can
  // detect a missing target with a plain test.
  if (fn.IsNil()) return nullptr;
  return [fn = std::move(fn)] { fn.Call(); };
}

// StartSingleThread with a script function: queued for the main thread; with safeMode its error
// is written to the engine's error log instead of leaving the pump.
void QueueScriptThread(QZPlat::Action body, bool safeMode) {
  // Init comes before the test for an empty body, so a nil target still sets up the dispatcher
  // even though nothing is queued.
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

// A script worker object of the thread pool: its ExecuteWork runs on the main thread (the VM
// belongs to it); the pool thread hands the call over and waits, so the pool's thread limit still
// bounds how many are under way. A script error comes back to the pool thread as its failure.
class ScriptWorker final : public QZPlat::IThreadWorker {
 public:
  explicit ScriptWorker(LuaTable table) : table_(std::move(table)) {}
  void ExecuteWork() override {
    // The result doubles as the error channel: an empty std::any means success, a std::string
    // holds the error text. A script error "bad index" is caught on the main thread, returned as
    // that string, and thrown again below on the pool thread as a runtime_error with the same
    // text.
    std::any failed = QZPlat::MainThreadDispatcher::DispatchToMainThreadReturn(
        [table = table_]() -> std::any {  // a copy: an aborted wait leaves the call queued
          try {
            table.CallMethod("ExecuteWork");
          } catch (const std::exception& e) {
            return std::string(e.what());
          }
          return {};
        },
        false);
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so a successful call just falls through.
    if (const auto* message = std::any_cast<std::string>(&failed)) throw std::runtime_error(*message);
  }
  const LuaTable& table() const { return table_; }

 private:
  LuaTable table_;
};

// Unwraps what a dispatched script call returned; an empty std::any, or one holding another type,
// gives a default LuaRef instead of a bad_any_cast.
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

  // This lambda and the next two serve both classes registered below, so a change to one alters
  // what scripts get through either name.
  auto dispatch = [](LuaFunction dispatchCall, bool waitForExecution, bool safeMode) {
    MainThreadDispatcher::DispatchToMainThread(AsAction(std::move(dispatchCall)), waitForExecution, safeMode);
  };
  auto dispatchReturn = [](LuaFunction dispatchCall, bool safeMode) -> LuaRef {
    // Nil is answered here because the lambda below calls its function unconditionally and, unlike
    // AsAction, has no empty form.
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
                          // The priority is accepted but has no effect, since no worker is
                          // started; for the same reason the script gets no thread object back.
                          QueueScriptThread(AsAction(std::move(targetMethod)), safeMode);
                        },
                        [](LuaFunction targetMethod, LuaRef argument, ThreadPriority, bool safeMode) {
                          // Stays empty for a nil target, which QueueScriptThread takes as nothing
                          // to run; otherwise the closure keeps function and argument until the
                          // queued call has run.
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
      .StaticMethod("CheckEngineActive", &Loom::CheckEngineActive)
      .StaticMethod("CreateThreadPoolScheduler",
                    qz::lua::overloads([] { return Loom::CreateThreadPoolScheduler(); },
                                       [](std::optional<std::string> name) {
                                         return Loom::CreateThreadPoolScheduler(name.value_or(""));
                                       }))
      .StaticMethod("StartMultithreadedWorkerObjects",
                    [](std::vector<LuaTable> workerObjects, std::optional<LuaFunction> onComplete,
                       std::optional<LuaFunction> onWorkerDone, int maxThreads,
                       std::optional<Loom::Scheduler> scheduler, std::optional<bool> safeMode) {
                      QZPlat::ThreadPoolScheduler::Workers workers;
                      // Every entry is a ScriptWorker, which is what allows the unchecked
                      // static_casts in both callbacks below; another worker type in this list
                      // would make them undefined behaviour.
                      for (auto& t : workerObjects) workers.push_back(std::make_shared<ScriptWorker>(std::move(t)));
                      QZPlat::ThreadPoolScheduler::CompleteCallback complete;
                      // An omitted callback and an explicit nil are treated alike: the
                      // std::function stays empty.
                      if (onComplete && !onComplete->IsNil()) {
                        complete = [fn = *onComplete](const QZPlat::ThreadPoolScheduler::Workers& done) {
                          // Scripts get their own tables back, unwrapped from the workers and in
                          // the order of `done`.
                          std::vector<LuaTable> tables;
                          for (const auto& w : done) tables.push_back(static_cast<const ScriptWorker&>(*w).table());
                          fn.Call(tables);
                        };
                      }
                      QZPlat::ThreadPoolScheduler::WorkerDoneCallback workerDone;
                      if (onWorkerDone && !onWorkerDone->IsNil()) {
                        workerDone = [fn = *onWorkerDone](const std::shared_ptr<QZPlat::IThreadWorker>& w) {
                          fn.Call(static_cast<const ScriptWorker&>(*w).table());
                        };
                      }
                      // Omitted trailing arguments take the C++ defaults: a null scheduler, for
                      // which the facade makes a new one, and safeMode true.
                      return Loom::StartMultithreadedWorkerObjects(std::move(workers), std::move(complete),
                                                                   std::move(workerDone), maxThreads,
                                                                   scheduler.value_or(nullptr), safeMode.value_or(true));
                    });

  r.Namespace("QZPlat")
      .Class<QZPlat::ThreadPoolScheduler, qz::engine::Component>("ThreadPoolScheduler")
      .Property("IsBusy", &QZPlat::ThreadPoolScheduler::IsBusy)
      .Property("Progress", &QZPlat::ThreadPoolScheduler::Progress)
      .Method("Abort", &QZPlat::ThreadPoolScheduler::Abort);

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
