// VisibleListener: tells its handlers when a renderer on its object becomes visible to a camera
// (true) or invisible to all of them (false), from the engine's renderer notices
// ("OnBecameVisible", "OnBecameInvisible"; see engine/assets/renderer_visibility.h). Without a
// handler nothing happens.
//
// OnVisibleChanged is an event: Add appends a handler, Remove takes out the last one added with the
// same function, BindOnVisibleChanged replaces all handlers by one. Handlers run in the order added,
// on the main thread, inside the engine's canvas phase; an empty (nil) handler is ignored. A handler
// may change the list: the running notice still reaches the handlers it started with.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

class VisibleListener : public qz::engine::Component {
 public:
  using Handler = std::function<void(bool)>;
  // Compares two handlers for Remove (the script layer compares by script function).
  using Same = std::function<bool(const Handler&, const Handler&)>;

  VisibleListener();

  void BindOnVisibleChanged(Handler action);
  void AddOnVisibleChanged(Handler action);
  // False when no handler matched.
  bool RemoveOnVisibleChanged(const Handler& action, const Same& same);
  std::size_t handlerCount() const { return handlers_.size(); }

  // What the renderer notices call.
  void OnVisibleChanged(bool visible);

 private:
  std::vector<Handler> handlers_;
};
