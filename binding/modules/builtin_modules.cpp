#include "binding/modules/builtin_modules.h"

#include <string>

#include "binding/builtins.h"

namespace qz::lua::modules {

void RegisterBuiltinModules() {
  Builtins::Add("pb", OpenPb);
  Builtins::Add("socket.core", OpenSocketCore());
  Builtins::Add("mime.core", OpenMimeCore());
  // Builtins::AddPath appends; a second registration must not name the folder twice.
  const std::string pattern = std::string(kLuaSocketScriptDir) + "/?.lua";
  for (const std::string& existing : Builtins::Paths()) {
    if (existing == pattern) return;
  }
  Builtins::AddPath(pattern);
}

}  // namespace qz::lua::modules
