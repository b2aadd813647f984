// UnityEvent<A...>: a list of listeners an interface component calls (a button's onClick).
//
// Invoke calls the listeners in the order added, on the caller's thread (the main thread for
// interface events). A listener added or removed during Invoke takes effect from the next Invoke.
// An exception from a listener ends that Invoke and reaches its caller.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace qz::engine {

template <class... A>
class UnityEvent {
 public:
  using Listener = std::function<void(A...)>;

  void AddListener(Listener f) {
    if (f) listeners_.push_back(std::move(f));
  }
  // Removes every listener the predicate picks.
  template <class Pred>
  void RemoveListenerIf(Pred pred) {
    std::erase_if(listeners_, pred);
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(A... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& f : snapshot) f(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace qz::engine
