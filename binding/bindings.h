// Process-wide list of binding sets. Every Vm::Create() runs each set, in the order added, on a
// Registry of the new VM. The app (and a test that needs the bindings) adds its sets at start.
// Adding the same function twice has no further effect. Thread-safe.
#pragma once

#include <vector>

namespace qz::lua {

class Registry;

class Bindings {
 public:
  using Set = void (*)(Registry&);
  static void Add(Set set);
  static std::vector<Set> All();
};

}  // namespace qz::lua
