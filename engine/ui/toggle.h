// Toggle: an on/off switch that a click flips; ToggleGroup (toggle_group.h) keeps at most one of
// its members on.
//
// Setting isOn to a new value: under a group while both are active and enabled (a toggle tells only
// its own group, not one it was merely registered with), turning on switches the group's other
// members off, and turning off is refused (the toggle stays on) when no other member is on and
// the group does not allow switching off; then onValueChanged hears the value (SetIsOnWithoutNotify
// sets it silently). Setting the value it has does nothing.
//
// group: the toggle's group; while the toggle is active it is registered with it (enabling
// registers, disabling unregisters but keeps the group), and a toggle that is on when it joins
// switches the others off.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/unity_event.h"

namespace qz::engine {

class ToggleGroup;

class Toggle : public Component, public IPointerClickHandler {
 public:
  using ToggleEvent = UnityEvent<bool>;

  void OnEnable() override;
  void OnDisable() override;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_ ? group_.Get() : nullptr; }
  void SetGroup(ToggleGroup* g);
  // The group as a scene field (its registration follows the toggle's enabled state).
  const Handle<ToggleGroup>& groupHandle() const { return group_; }
  void SetGroupHandle(Handle<ToggleGroup> g) { SetGroup(g ? g.Get() : nullptr); }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  const std::shared_ptr<ToggleEvent>& onValueChanged() const { return on_value_changed_; }

  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(bool on, bool notify);
  void JoinGroup(ToggleGroup* g);

  bool is_on_ = true;
  bool interactable_ = true;
  Handle<ToggleGroup> group_;
  std::shared_ptr<ToggleEvent> on_value_changed_ = std::make_shared<ToggleEvent>();
};

}  // namespace qz::engine
