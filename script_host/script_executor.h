// LuaUsage.ScriptExecutor: the boot component. When it starts it creates the script host (when
// none exists) and runs its boot text once in the VM as the chunk "chunk". An empty text does
// nothing, not even create the host. A boot text that fails leaves the error to the engine, which
// logs it as an exception of the start moment.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/coroutine.h"

namespace LuaUsage {

class ScriptExecutor : public qz::engine::Component {
 public:
  std::string _scriptText;

  void Start() override { ExecuteScript(); }

  // Registers the class for scene files ("LuaUsage.ScriptExecutor", also found as
  // "ScriptExecutor"; field "_scriptText").
  static void RegisterComponent();

 private:
  friend class ScriptExecutorTestAccess;
  void ExecuteScript();
  // A routine that waits for `wait` and then runs the boot text. Nothing starts it.
  std::shared_ptr<qz::engine::Routine> DelayExecute(qz::engine::Yield wait);
};

}  // namespace LuaUsage
