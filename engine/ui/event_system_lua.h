// Script-facing classes of the event system and the button (engine/README.md, "Interface model").
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {

// EventSystem, PointerEventData (+ .InputButton), RaycastResult.
void RegisterEventSystemLua(qz::lua::Registry& r);
// Button (+ Button.ButtonClickedEvent), UnityEvent.
void RegisterButtonLua(qz::lua::Registry& r);
// Toggle, ToggleGroup, ToggleEvent.
void RegisterToggleLua(qz::lua::Registry& r);
// Dropdown (+ Dropdown.OptionData, Dropdown.DropdownEvent).
void RegisterDropdownLua(qz::lua::Registry& r);

}  // namespace qz::engine
