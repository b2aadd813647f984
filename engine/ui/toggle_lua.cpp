// Scripts switch toggles and their groups: toggle.isOn, toggle.group, toggle.onValueChanged
// (listeners get the new value), group:RegisterToggle(t), group.allowSwitchOff, ...
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>
#include <vector>

#include "binding/registry.h"
#include "engine/ui/event_system_lua.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/unity_event_lua.h"

namespace qz::engine {

namespace {
// Turns the group's raw pointers into handles, the form in which scripts hold engine objects, in
// the group's own order. An empty list gives an empty list, not nil.
std::vector<Handle<Toggle>> Handles(const std::vector<Toggle*>& list) {
  std::vector<Handle<Toggle>> out;
  for (Toggle* t : list) out.push_back(Handle<Toggle>::From(t));
  return out;
}
}  // namespace

void RegisterToggleLua(qz::lua::Registry& r) {
  BindUnityEvent<bool>(r, "ToggleEvent");

  using T = Toggle;
  // Assigning nil to group arrives as an empty optional and is passed on as an empty handle, which
  // means no group. onValueChanged has no setter: a script adds listeners to the event but cannot
  // replace it.
  r.Class<T, Component>("Toggle")
      .Property("isOn", &T::isOn, &T::SetIsOn)
      .Property("group", [](const T& t) { return t.groupHandle(); },
                [](T& t, std::optional<Handle<ToggleGroup>> g) { t.SetGroupHandle(g.value_or(Handle<ToggleGroup>())); })
      .Property("interactable", &T::interactable, &T::SetInteractable)
      .Property("onValueChanged", [](const T& t) { return t.onValueChanged(); })
      .Method("SetIsOnWithoutNotify", &T::SetIsOnWithoutNotify);

  using G = ToggleGroup;
  // The send flag counts as true when left out, so group:SetAllTogglesOff() tells listeners while
  // group:SetAllTogglesOff(false) passes false on. RegisterToggle takes the toggle by reference
  // and leaves t.group as it was; a script that wants both sets both.
  r.Class<G, Component>("ToggleGroup")
      .Property("allowSwitchOff", &G::allowSwitchOff, &G::SetAllowSwitchOff)
      .Method("RegisterToggle", [](G& g, T& t) { g.RegisterToggle(t); })
      .Method("UnregisterToggle", [](G& g, T& t) { g.UnregisterToggle(t); })
      .Method("NotifyToggleOn", [](G& g, T& t, std::optional<bool> send) { g.NotifyToggleOn(t, send.value_or(true)); })
      .Method("AnyTogglesOn", &G::AnyTogglesOn)
      .Method("ActiveToggles", [](const G& g) { return Handles(g.ActiveToggles()); })
      .Method("SetAllTogglesOff", [](G& g, std::optional<bool> send) { g.SetAllTogglesOff(send.value_or(true)); })
      .Method("EnsureValidState", &G::EnsureValidState);
}

}  // namespace qz::engine
