// Binds a UnityEvent<A...> class for scripts: AddListener(fn), RemoveListener(fn) (every entry of
// that same function value), RemoveAllListeners(), Invoke(args...).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "binding/delegate.h"
#include "binding/registry.h"
#include "engine/ui/unity_event.h"

namespace qz::engine {

// Exposes one UnityEvent instantiation to scripts, storing each script function as a Delegate
// inside the event's std::function so that RemoveListener can get it back and compare it.
template <class... A, class Scope>
void BindUnityEvent(Scope&& scope, const std::string& name) {
  using Ev = UnityEvent<A...>;
  using Fn = qz::lua::Delegate<void(A...)>;
  scope.template Class<Ev>(name)
      .Constructor([] { return std::make_shared<Ev>(); })
      .Method("AddListener", [](Ev& e, Fn f) {
        // A std::function wrapped around an empty Delegate is not itself empty, so the check
        // inside UnityEvent::AddListener would let it through.
        if (!f) throw std::invalid_argument("AddListener: the listener must be a function");
        e.AddListener(std::move(f));
      })
      .Method("RemoveListener", [](Ev& e, Fn f) {
        e.RemoveListenerIf([&f](const typename Ev::Listener& l) {
          // target returns null for a listener of another type, such as a C++ lambda, so scripts
          // cannot remove those.
          const Fn* held = l.template target<Fn>();
          return held != nullptr && *held == f;
        });
      })
      .Method("RemoveAllListeners", &Ev::RemoveAllListeners)
      .Method("Invoke", [](const Ev& e, A... args) { e.Invoke(args...); });
}

}  // namespace qz::engine
