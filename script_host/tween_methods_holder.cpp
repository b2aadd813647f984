#include "script_host/tween_methods_holder.h"

#include <stdexcept>

namespace LuaUsage {

void TweenMethodsHolder::DOFade(const qz::engine::Handle<qz::engine::Component>& t, float endValue, float duration) {
  if (!t || t->pendingDestroy()) return;
  throw std::logic_error("DOFade: no tween runtime");
}

}  // namespace LuaUsage
