#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace qz::engine {

void Toggle::OnEnable() { JoinGroup(group()); }

void Toggle::OnDisable() {
  if (ToggleGroup* g = group()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group(); old != nullptr && old != g) old->UnregisterToggle(*this);
  group_ = Handle<ToggleGroup>::From(g);
  if (isActiveAndEnabled()) JoinGroup(g);
}

void Toggle::JoinGroup(ToggleGroup* g) {
  if (g == nullptr || !isActiveAndEnabled()) return;
  g->RegisterToggle(*this);
  if (is_on_) g->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (is_on_ == on) return;
  is_on_ = on;
  ToggleGroup* g = group();
  // Only a group that is itself active and enabled keeps its members in step.
  if (g != nullptr && isActiveAndEnabled() && g->isActiveAndEnabled()) {
    if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      is_on_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  // A refused switch-off leaves the value as it was: nothing to tell.
  if (notify && is_on_ == on) on_value_changed_->Invoke(is_on_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !interactable_) return;
  SetIsOn(!is_on_);
}

}  // namespace qz::engine
