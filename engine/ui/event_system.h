// EventSystem: turns this frame's pointers into interface events (one per scene; a component).
//
// Each frame, in the Input phase right after the engine applied the queued input, the current
// event system (the last one enabled that is still enabled) looks at every touch of Input:
//   press:   enter (to each object from the hit upwards that was not yet entered), then down to the
//            nearest down handler upwards; the object that takes the click is that one, or, with
//            no down handler, the nearest click handler; the nearest drag handler gets
//            initialize-potential-drag;
//   moving:  exit and enter as the object under the pointer changes; past the drag threshold
//            (pixelDragThreshold, 10 pixels, from the press position) begin-drag and then drag go
//            to the drag handler in that same frame, and drag on each later move; once a drag
//            begins on another object than the pressed one, the pressed one gets its up at once and
//            no click;
//   release: up to the pressed object; click when the nearest click handler under the pointer is
//            still the pressed object and no drag took it; else drop to the nearest drop handler
//            under a dragging pointer; end-drag; then exit from everything entered.
// Disabling the system lets go of held pointers: up, end-drag and exit, with no click or drop.
// Scroll events go to the nearest scroll handler under a pointer with a scroll delta (the input
// queue has no wheel yet, so only SendScroll makes them).
//
// The raycast: the topmost graphic in draw order (canvas sorting order, then depth) whose
// rectangle holds the point through its canvas's event camera (overlay canvases need none) and
// whose raycast filters let it through; graphics that are not raycast targets are passed over.
#pragma once

#include <map>
#include <memory>

#include "engine/component.h"
#include "engine/phase_hook.h"
#include "engine/ui/pointer_event_data.h"

namespace qz::engine {

class EventSystem : public Component {
 public:
  static constexpr int kDefaultDragThreshold = 10;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The event system that processes input; null when none is enabled.
  static EventSystem* current();

  int pixelDragThreshold() const { return drag_threshold_; }
  // Throws std::invalid_argument for a negative threshold.
  void SetPixelDragThreshold(int pixels);

  // The topmost hit at `screenPoint`; an empty result when nothing is hit.
  static RaycastResult Raycast(Vector2 screenPoint);
  // Whether a pointer that is down has an object of the interface under it.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // The event data of a pointer seen this session; null when it is not down.
  std::shared_ptr<PointerEventData> GetPointerEventData(int pointerId) const;

  // One frame of pointer processing (the phase hook calls it).
  void Process();
  // Sends a scroll of `delta` at `screenPoint` to the nearest scroll handler there.
  void SendScroll(Vector2 screenPoint, Vector2 delta);

 private:
  void ProcessPress(PointerEventData& e, bool pressed, bool released);
  void ProcessMove(PointerEventData& e);
  void ProcessDrag(PointerEventData& e);
  void HandleEnterExit(PointerEventData& e, const ObjectHandle& target);
  void Release(PointerEventData& e, bool clickAllowed);

  int drag_threshold_ = kDefaultDragThreshold;
  std::map<int, std::shared_ptr<PointerEventData>> pointers_;
  std::map<int, std::vector<ObjectHandle>> hovered_;  // per pointer, entered objects (nearest first)
  PhaseHook hook_;
};

}  // namespace qz::engine
