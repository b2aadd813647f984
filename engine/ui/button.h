// Button: a component that raises onClick when a pointer clicks its object (see event_system.h
// for what makes a click: press and release over it, with no drag taking the press away).
//
// Only the left button clicks, and only while the button is active, enabled and interactable.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/unity_event.h"

namespace qz::engine {

class Button : public Component, public IPointerClickHandler {
 public:
  using ButtonClickedEvent = UnityEvent<>;

  // Shared so that a script holding the event keeps it after the button is gone.
  const std::shared_ptr<ButtonClickedEvent>& onClick() const { return on_click_; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  void OnPointerClick(PointerEventData& e) override;

 private:
  std::shared_ptr<ButtonClickedEvent> on_click_ = std::make_shared<ButtonClickedEvent>();
  bool interactable_ = true;
};

}  // namespace qz::engine
