// LuaUsage.TweenMethodsHolder: a null-safe fade shortcut for interface elements.
//
// DOFade of a live graphic starts the tween runtime's fade of its alpha to `endValue` over
// `duration` seconds (with the runtime's default ease). A null or destroyed element does nothing.
// A live element that is not a graphic has no alpha to fade: std::invalid_argument.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace LuaUsage {

class TweenMethodsHolder {
 public:
  static void DOFade(const qz::engine::Handle<qz::engine::Component>& t, float endValue, float duration);
};

}  // namespace LuaUsage
