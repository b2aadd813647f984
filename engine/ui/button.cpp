/*
 * Filters a pointer click by button and state, then invokes the listeners synchronously.
 */
#include "engine/ui/button.h"

namespace qz::engine {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !interactable_) return;
  on_click_->Invoke();
}

}  // namespace qz::engine
