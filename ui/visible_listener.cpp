/*
 * Routes two named engine notices into one list of handlers, which run in order with true or
 * false.
 */
#include "ui/visible_listener.h"

#include <utility>

VisibleListener::VisibleListener() {
  DefineMethod("OnBecameVisible", [this] { OnVisibleChanged(true); });
  DefineMethod("OnBecameInvisible", [this] { OnVisibleChanged(false); });
}

void VisibleListener::BindOnVisibleChanged(Handler action) {
  // Clearing comes before the check, so binding an empty handler removes them all.
  handlers_.clear();
  if (action) handlers_.push_back(std::move(action));
}

void VisibleListener::AddOnVisibleChanged(Handler action) {
  if (action) handlers_.push_back(std::move(action));
}

bool VisibleListener::RemoveOnVisibleChanged(const Handler& action, const Same& same) {
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
    if (same(*it, action)) {
      // A reverse iterator's base() is one element further on, so stepping once more first yields
      // the element that matched.
      handlers_.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

void VisibleListener::OnVisibleChanged(bool visible) {
  // A copy: a handler may bind, add, remove or destroy this component while the notice runs.
  const std::vector<Handler> handlers = handlers_;
  for (const auto& h : handlers) h(visible);
}
