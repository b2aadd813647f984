#include "script_host/tween_methods_holder.h"

#include <stdexcept>

#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"

namespace LuaUsage {

void TweenMethodsHolder::DOFade(const qz::engine::Handle<qz::engine::Component>& t, float endValue, float duration) {
  if (!t || t->pendingDestroy()) return;
  auto* graphic = dynamic_cast<qz::engine::Graphic*>(t.Get());
  if (graphic == nullptr) throw std::invalid_argument("DOFade: " + t->className() + " is not a graphic");
  DG::Tweening::DOTween::DOFade(*graphic, endValue, duration);
}

}  // namespace LuaUsage
