// Scripts listen to a button's clicks: btn.onClick:AddListener(fn), RemoveListener(fn) (the same
// function value), RemoveAllListeners(), Invoke().
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system_lua.h"
#include "engine/ui/unity_event_lua.h"

namespace qz::engine {

void RegisterButtonLua(qz::lua::Registry& r) {
  BindUnityEvent<>(r, "UnityEvent");

  using B = Button;
  r.Class<B, Component>("Button")
      .Property("onClick", [](const B& b) { return b.onClick(); })
      .Property("interactable", &B::interactable, &B::SetInteractable);
}

}  // namespace qz::engine
