// Scripts listen to a button's clicks: btn.onClick:AddListener(fn), RemoveListener(fn) (the same
// function value), RemoveAllListeners(), Invoke().
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <functional>
#include <memory>

#include "binding/delegate.h"
#include "binding/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system_lua.h"
#include "engine/ui/unity_event.h"

namespace qz::engine {

void RegisterButtonLua(qz::lua::Registry& r) {
  using Ev = UnityEvent<>;
  using Fn = qz::lua::Delegate<void()>;
  r.Class<Ev>("UnityEvent")
      .Constructor([] { return std::make_shared<Ev>(); })
      .Method("AddListener", [](Ev& e, Fn f) {
        if (!f) throw std::invalid_argument("AddListener: the listener must be a function");
        e.AddListener(std::move(f));
      })
      .Method("RemoveListener", [](Ev& e, Fn f) {
        e.RemoveListenerIf([&f](const Ev::Listener& l) {
          const Fn* held = l.target<Fn>();
          return held != nullptr && *held == f;
        });
      })
      .Method("RemoveAllListeners", &Ev::RemoveAllListeners)
      .Method("Invoke", [](const Ev& e) { e.Invoke(); });

  using B = Button;
  r.Class<B, Component>("Button")
      .Property("onClick", [](const B& b) { return b.onClick(); })
      .Property("interactable", &B::interactable, &B::SetInteractable);
}

}  // namespace qz::engine
