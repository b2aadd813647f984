// LuaExtensionAnimation: the LuaExtension shortcut that looks up a legacy animation's state by
// its clip's name (the engine's indexer, which scripts cannot call).
#pragma once

#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/animation_state.h"

namespace LuaUsage {

class LuaExtensionAnimation {
 public:
  // Null when the animation has no state of that name.
  static std::shared_ptr<qz::engine::AnimationState> GetState(const qz::engine::Animation& animation,
                                                              const std::string& stateName) {
    return animation.GetState(stateName);
  }
};

}  // namespace LuaUsage
