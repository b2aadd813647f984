#include "script_host/go_container.h"

#include <stdexcept>
#include <string>

#include "engine/engine_lua.h"  // scene objects go into tables as handles

#include "engine/scene_object.h"

namespace LuaUsage {

void GoContainer::GetObjects(const qz::lua::LuaTable& tab) const {
  if (tab.IsNil()) return;
  for (std::size_t i = 0; i < _SceneObjects.size(); ++i) {
    const qz::engine::ObjectHandle& o = _SceneObjects[i];
    if (!o) throw std::invalid_argument("GoContainer.GetObjects: entry " + std::to_string(i) + " is null");
    tab.Set(o->name(), o);
  }
}

}  // namespace LuaUsage
