// LuaUsage.ColorCollection: colours listed in the scene, handed to the scripts by index from 0.
#pragma once

#include <optional>
#include <vector>

#include "binding/lua_ref.h"
#include "engine/component.h"
#include "engine/math/color.h"

namespace LuaUsage {

class ColorCollection : public qz::engine::Component {
 public:
  // tab[i] = Collection[i] for i from 0, and true (also for an empty collection); false and the
  // table untouched when the table is nil or the collection is not set.
  bool GetColors(const qz::lua::LuaTable& tab) const;

  std::optional<std::vector<qz::engine::Color>> Collection;
};

}  // namespace LuaUsage
