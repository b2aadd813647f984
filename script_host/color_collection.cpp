#include "script_host/color_collection.h"

#include "engine/engine_lua.h"
#include "engine/scene_object.h"  // colours go into tables as Color values

namespace LuaUsage {

bool ColorCollection::GetColors(const qz::lua::LuaTable& tab) const {
  if (tab.IsNil() || !Collection) return false;
  for (std::size_t i = 0; i < Collection->size(); ++i) tab.Set(static_cast<lua_Integer>(i), (*Collection)[i]);
  return true;
}

}  // namespace LuaUsage
