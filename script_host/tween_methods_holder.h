// LuaUsage.TweenMethodsHolder: a null-safe fade shortcut for interface elements.
//
// The tween runtime is not part of this build yet: a fade of a live element throws
// std::logic_error("DOFade: no tween runtime") instead of pretending to have started one. A null or
// destroyed element does nothing, as it will with the runtime.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace LuaUsage {

class TweenMethodsHolder {
 public:
  static void DOFade(const qz::engine::Handle<qz::engine::Component>& t, float endValue, float duration);
};

}  // namespace LuaUsage
