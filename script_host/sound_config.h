// LuaUsage.SoundConfig: sound clips listed in the scene, handed to the scripts keyed by the clips'
// names.
#pragma once

#include <memory>
#include <vector>

#include "binding/lua_ref.h"
#include "engine/assets/audio_clip.h"
#include "engine/component.h"

namespace LuaUsage {

class SoundConfig : public qz::engine::Component {
 public:
  // A nil table does nothing; a null entry throws std::invalid_argument (the clips before it are
  // in the table).
  void GetAllSoundItems(const qz::lua::LuaTable& tab) const;

  std::vector<std::shared_ptr<qz::engine::AudioClip>> items;
};

}  // namespace LuaUsage
