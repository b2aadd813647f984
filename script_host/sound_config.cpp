#include "script_host/sound_config.h"

#include <stdexcept>
#include <string>

#include "engine/engine_lua.h"
#include "engine/scene_object.h"

namespace LuaUsage {

void SoundConfig::GetAllSoundItems(const qz::lua::LuaTable& tab) const {
  if (tab.IsNil()) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) throw std::invalid_argument("SoundConfig.GetAllSoundItems: item " + std::to_string(i) + " is null");
    tab.Set(items[i]->name(), items[i]);
  }
}

}  // namespace LuaUsage
