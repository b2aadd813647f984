// LuaUsage.GoContainer: scene objects listed in the scene, handed to the scripts keyed by their
// names (same-named objects: the last wins).
#pragma once

#include <vector>

#include "binding/lua_ref.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace LuaUsage {

class GoContainer : public qz::engine::Component {
 public:
  // A nil table does nothing; a null or destroyed entry throws std::invalid_argument (the entries
  // before it are in the table).
  void GetObjects(const qz::lua::LuaTable& tab) const;

  std::vector<qz::engine::ObjectHandle> _SceneObjects;
};

}  // namespace LuaUsage
