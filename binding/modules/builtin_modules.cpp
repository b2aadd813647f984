#include "binding/modules/builtin_modules.h"

#include <string>

#include "binding/builtins.h"

namespace qz::lua::modules {

void RegisterBuiltinModules() {
  Builtins::Add("pb", OpenPb);
  Builtins::Add("socket.core", OpenSocketCore());
  Builtins::Add("mime.core", OpenMimeCore());
  Builtins::AddPath(std::string(kLuaSocketScriptDir) + "/?.lua");
}

}  // namespace qz::lua::modules
