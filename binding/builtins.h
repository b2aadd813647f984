// Process-wide builtin modules and search paths, applied by every Vm::Create() that follows.
// Call at start-up (or in a test before creating the Vm). Thread-safe.
#pragma once

#include <lua.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz::lua {

class Builtins {
 public:
  // package.preload[name] = open in every new VM; a later Add of the same name replaces it.
  static void Add(std::string name, lua_CFunction open);
  // Appended to package.path / package.cpath of every new VM, in the order added; a pattern
  // already in the list is not added again.
  static void AddPath(std::string pattern);
  static void AddCPath(std::string pattern);

  static std::vector<std::pair<std::string, lua_CFunction>> Modules();
  static std::vector<std::string> Paths();
  static std::vector<std::string> CPaths();
};

}  // namespace qz::lua
