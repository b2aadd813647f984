// ToggleGroup: the toggles registered with it, of which at most one is on (see toggle.h).
//
// When the group is enabled and when it starts, without allowSwitchOff, it makes sure one member
// is on: the first registered when none is, and only the first of those on when several are.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace qz::engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  void OnEnable() override { EnsureValidState(); }
  void Start() override { EnsureValidState(); }

  bool allowSwitchOff() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool on) { allow_switch_off_ = on; }

  // Adding one already registered changes nothing.
  void RegisterToggle(Toggle& t);
  void UnregisterToggle(Toggle& t);
  // Switches every other member off. Throws std::invalid_argument for a toggle not registered.
  void NotifyToggleOn(Toggle& t, bool sendCallback = true);
  bool AnyTogglesOn() const;
  // The members that are on, in registration order.
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  void EnsureValidState();
  std::vector<Toggle*> toggles() const;

 private:
  bool allow_switch_off_ = false;
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace qz::engine
