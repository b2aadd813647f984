/*
 * Turns the touches of each frame into pointer handler calls. The Input phase hook calls Process
 * on the current system, which refreshes each touch's PointerEventData, raycasts at its position,
 * and then handles press or release, hover and drag in that order. Pointer data stays in pointers_
 * from first sight until release, and hovered_ keeps the objects entered under the same pointer
 * id. A normal lift, a replaced pointer and OnDisable all end through Release, so the closing
 * events come in one order.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform_utility.h"

namespace qz::engine {

namespace {

// The enabled event systems in the order enabled; the last is current.
std::vector<Handle<EventSystem>>& Enabled() {
  static std::vector<Handle<EventSystem>> list;
  return list;
}

// Drops dead handles along with `s`, so the list holds each system at most once and sheds
// destroyed ones as it goes.
void Forget(EventSystem* s) {
  auto& list = Enabled();
  std::erase_if(list, [s](const Handle<EventSystem>& h) { return !h || h.Get() == s; });
}

// Compares squared lengths, and reaching the threshold counts. With threshold 10, a move of (5, 5)
// gives 50 < 100 and starts nothing, while (0, 12) gives 144 and starts the drag.
bool ShouldStartDrag(Vector2 press, Vector2 now, int threshold, bool useThreshold) {
  if (!useThreshold) return true;
  const float dx = now.x - press.x, dy = now.y - press.y;
  return dx * dx + dy * dy >= static_cast<float>(threshold) * static_cast<float>(threshold);
}

}  // namespace

void EventSystem::OnEnable() {
  Forget(this);
  Enabled().push_back(Handle<EventSystem>::From(this));
  // Order 0: after the engine applied the queued input, before the canvas scalers (100).
  hook_ = Engine::Get().AddPhaseHook(FramePhase::Input, [h = Handle<EventSystem>::From(this)] {
    // The hook holds a handle, not `this`, so it does nothing once the component is gone. Each
    // enabled system has such a hook; the comparison lets just one of them send events.
    if (h && h.Get() == EventSystem::current()) h->Process();
  });
}

void EventSystem::OnDisable() {
  hook_.Remove();
  Forget(this);
  // A pointer held while the system goes off is let go without a click, so no handler is left
  // believing a press or drag still runs; it starts afresh when the system comes back.
  auto held = std::move(pointers_);
  // A moved-from map has no specified content, hence the clear. Releasing from the local `held`
  // keeps the loop valid even when a handler changes pointers_.
  pointers_.clear();
  for (auto& [id, e] : held) Release(*e, false);
  hovered_.clear();
}

void EventSystem::OnDestroy() { Forget(this); }

EventSystem* EventSystem::current() {
  auto& list = Enabled();
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
  // Newest first. A listed system that is not active and enabled is passed over but keeps its
  // place.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->isActiveAndEnabled()) return it->Get();
  }
  return nullptr;
}

void EventSystem::SetPixelDragThreshold(int pixels) {
  if (pixels < 0) throw std::invalid_argument("pixelDragThreshold must not be negative");
  drag_threshold_ = pixels;
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
  // The order runs from back to front, so walking it in reverse makes the first graphic that
  // accepts the point the topmost one.
  const auto order = CanvasUpdateRegistry::Instance().DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Camera* cam = it->canvas->eventCamera();
    if (!it->graphic->Raycast(screenPoint, cam)) continue;
    RaycastResult r;
    r.gameObject = it->graphic->gameObject();
    r.screenPosition = screenPoint;
    RectTransformUtility::ScreenPointToWorldPointInRectangle(it->graphic->rectTransform(), screenPoint, cam,
                                                            r.worldPosition);
    r.eventCamera = Handle<Camera>::From(const_cast<Camera*>(cam));
    return r;
  }
  return {};
}

// Answers from the raycast stored by the last Process, without casting again. A released pointer
// has left the map and gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second->pointerCurrentRaycast.isValid();
}

std::shared_ptr<PointerEventData> EventSystem::GetPointerEventData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second;
}

void EventSystem::Process() {
  const Input& input = Engine::Get().input();
  for (int i = 0; i < input.touchCount(); ++i) {
    if (!isActiveAndEnabled()) return;  // a handler turned it off
    const Touch t = input.GetTouch(i);
    const bool pressed = t.phase == TouchPhase::Began;
    const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    auto& slot = pointers_[t.fingerId];
    // A touch first seen without Began, such as one held while the system was enabled, also gets
    // new data. It can enter and exit objects, but it has no press or drag target, since
    // ProcessPress sets those on a press.
    if (!slot || pressed) {
      // A pointer whose release this system never saw (it was disabled) is let go first.
      if (slot && slot->pointerPress) Release(*slot, false);
      slot = std::make_shared<PointerEventData>();
      slot->pointerId = t.fingerId;
      slot->position = t.position;
    }
    // The data may be replaced by a handler's doing; hold it for this pointer's work.
    std::shared_ptr<PointerEventData> e = slot;
    // Must come before the position is overwritten: the old one is the start of the step. From
    // (980, 530) to (990, 520) the delta is (10, -10).
    e->delta = pressed ? Vector2{} : Vector2{t.position.x - e->position.x, t.position.y - e->position.y};
    e->position = t.position;
    e->pointerCurrentRaycast = Raycast(t.position);
    ProcessPress(*e, pressed, released);
    if (!released) {
      ProcessMove(*e);
      ProcessDrag(*e);
    } else {
      pointers_.erase(t.fingerId);
    }
  }
}

void EventSystem::ProcessPress(PointerEventData& e, bool pressed, bool released) {
  const ObjectHandle over = e.pointerCurrentRaycast.gameObject;
  if (pressed) {
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    HandleEnterExit(e, over);
    // The down handler that is found becomes the pressed object. A component with only a click
    // handler is still pressed through the fallback below, so it can get its click.
    ObjectHandle press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, e, &IPointerDownHandler::OnPointerDown);
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    e.clickCount = 1;
    e.pointerPress = press;
    e.rawPointerPress = over;
    // Searched from the hit object on its own, so the drag target may be a parent of the pressed
    // object, as with a list around a cell.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (e.pointerDrag) {
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(e.pointerDrag, e,
                                                              &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
  }
  if (released) Release(e, true);
}

void EventSystem::Release(PointerEventData& e, bool clickAllowed) {
  const ObjectHandle over = e.pointerCurrentRaycast.gameObject;
  ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress, e, &IPointerUpHandler::OnPointerUp);
  const ObjectHandle clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The pressed object must itself be the nearest click handler. If a child took the down but only
  // its parent handles clicks, neither gets a click.
  if (clickAllowed && e.pointerPress && e.pointerPress == clickHandler && e.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(e.pointerPress, e, &IPointerClickHandler::OnPointerClick);
  } else if (clickAllowed && e.pointerDrag && e.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, e, &IDropHandler::OnDrop);
  }
  e.eligibleForClick = false;
  e.pointerPress = {};
  e.rawPointerPress = {};
  // `dragging` is still true during OnDrop and OnEndDrag, and is cleared only after them.
  if (e.pointerDrag && e.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag, e, &IEndDragHandler::OnEndDrag);
  }
  e.dragging = false;
  e.pointerDrag = {};
  HandleEnterExit(e, {});
}

void EventSystem::ProcessMove(PointerEventData& e) { HandleEnterExit(e, e.pointerCurrentRaycast.gameObject); }

void EventSystem::ProcessDrag(PointerEventData& e) {
  if (!e.pointerDrag || !e.IsPointerMoving()) return;
  // An OnInitializePotentialDrag handler can clear useDragThreshold to have the drag begin on the
  // first move.
  if (!e.dragging && ShouldStartDrag(e.pressPosition, e.position, drag_threshold_, e.useDragThreshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag, e, &IBeginDragHandler::OnBeginDrag);
    e.dragging = true;
  }
  if (!e.dragging) return;
  // When the pressed object is also the drag target, it keeps its press and stays eligible for a
  // click.
  if (e.pointerPress != e.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress, e, &IPointerUpHandler::OnPointerUp);
    e.eligibleForClick = false;
    e.pointerPress = {};
    e.rawPointerPress = {};
  }
  ExecuteEvents::Execute<IDragHandler>(e.pointerDrag, e, &IDragHandler::OnDrag);
}

void EventSystem::HandleEnterExit(PointerEventData& e, const ObjectHandle& target) {
  std::vector<ObjectHandle>& entered = hovered_[e.pointerId];
  // Destroyed objects leave the list here, so they get no exit.
  std::erase_if(entered, [](const ObjectHandle& o) { return !o; });
  std::vector<ObjectHandle> chain;  // target and its parents, nearest first
  for (ObjectHandle o = target; o; o = o->parent()) chain.push_back(o);
  auto inChain = [&](const ObjectHandle& o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
  auto wasEntered = [&](const ObjectHandle& o) { return std::find(entered.begin(), entered.end(), o) != entered.end(); };
  // Exits nearest first, then enters outermost first, as the pointer leaves inner objects and
  // comes into outer ones before inner.
  std::vector<ObjectHandle> leaving;
  for (const ObjectHandle& o : entered) {
    if (!inChain(o)) leaving.push_back(o);
  }
  std::vector<ObjectHandle> coming;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!wasEntered(*it)) coming.push_back(*it);
  }
  // Stored before any handler runs, and both loops use their own lists, so a handler cannot upset
  // them. With A and Panel entered and target B, the chain is B, Panel: A exits, B enters and
  // Panel hears nothing.
  entered = chain;
  e.pointerEnter = target;
  for (const ObjectHandle& o : leaving) ExecuteEvents::Execute<IPointerExitHandler>(o, e, &IPointerExitHandler::OnPointerExit);
  for (const ObjectHandle& o : coming) ExecuteEvents::Execute<IPointerEnterHandler>(o, e, &IPointerEnterHandler::OnPointerEnter);
  if (!target) hovered_.erase(e.pointerId);
}

void EventSystem::SendScroll(Vector2 screenPoint, Vector2 delta) {
  // This data is local and never enters pointers_, so a scroll causes no enter, exit or press.
  PointerEventData e;
  e.position = screenPoint;
  e.scrollDelta = delta;
  e.pointerCurrentRaycast = Raycast(screenPoint);
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(e.pointerCurrentRaycast.gameObject, e, &IScrollHandler::OnScroll);
}

}  // namespace qz::engine
