// LuaUsage.SceneObjectHolder: named scene objects listed in the scene (`_Injections`), handed to
// the scripts as one table keyed by name (a later entry of the same name wins).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "binding/lua_ref.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace LuaUsage {

struct Injection {
  std::string name;
  qz::engine::ObjectHandle value;
};

class SceneObjectHolder : public qz::engine::Component {
 public:
  // A new table of the script host's VM, filled as GetObjectsWithTab does.
  qz::lua::LuaTable GetObjects() const;
  // tab[name] = value for each injection in order. Throws std::invalid_argument for a nil table
  // and std::logic_error when the list is not set.
  void GetObjectsWithTab(const qz::lua::LuaTable& tab) const;

  // Not set (nothing in the scene, or nil from a script) is not the same as empty.
  std::optional<std::vector<Injection>> _Injections;
};

}  // namespace LuaUsage
