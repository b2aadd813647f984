#include "script_host/script_executor.h"

#include "binding/vm.h"
#include "engine/component_registry.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_file_prefix.h"

namespace LuaUsage {

void ScriptExecutor::RegisterComponent() {
  qz::engine::ComponentRegistry::Register<ScriptExecutor>("LuaUsage.ScriptExecutor").Field("_scriptText", &ScriptExecutor::_scriptText);
}

void ScriptExecutor::ExecuteScript() {
  if (_scriptText.empty()) return;
  auto host = LuaEnvManager::Instance();
  // Boot files are often saved by editors with a byte-order mark, or carry a "#!" line: skipped
  // as the interpreter skips them in a file.
  std::string text = _scriptText;
  SkipScriptFilePrefix(text);
  host->LuaEnv()->DoString(text, "chunk");
}

std::shared_ptr<qz::engine::Routine> ScriptExecutor::DelayExecute(qz::engine::Yield wait) {
  auto waited = std::make_shared<bool>(false);
  qz::engine::Handle<ScriptExecutor> self = handle().As<ScriptExecutor>();
  return qz::engine::MakeRoutine([waited, wait, self]() {
    if (!*waited) {
      *waited = true;
      return wait;
    }
    if (self) self->ExecuteScript();
    return qz::engine::Yield::Done();
  });
}

}  // namespace LuaUsage
