// Scripts read pointer event data (a handler's argument, or one they make to hand to a utility)
// and the current event system.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <memory>
#include <optional>

#include "binding/registry.h"
#include "engine/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_system_lua.h"
#include "engine/ui/pointer_event_data.h"

namespace qz::engine {

namespace {

using Data = PointerEventData;
using DataRef = std::shared_ptr<Data>;

// Gives the script a result of its own, which later raycasts of the same pointer do not change.
std::shared_ptr<RaycastResult> Copy(const RaycastResult& r) { return std::make_shared<RaycastResult>(r); }
// A null pointer resets the field to a default result instead of being dereferenced.
void Assign(RaycastResult& to, const std::shared_ptr<RaycastResult>& from) { to = from ? *from : RaycastResult{}; }

}  // namespace

// Data and results made by a script are held by shared_ptr, so they live as long as something
// refers to them. EventSystem gets no constructor here: it is a component, and scripts reach it
// through `current` or by adding it to an object.
void RegisterEventSystemLua(qz::lua::Registry& r) {
  using R = RaycastResult;
  // The gameObject setter takes an optional, so a script can clear the field with nil. `isValid`
  // has no setter and is read-only. `Clear` overwrites the value in place, so every reference to
  // the same result sees it emptied.
  r.Class<R>("RaycastResult")
      .Constructor([] { return std::make_shared<R>(); })
      .Property("gameObject", [](const R& x) { return x.gameObject; },
                [](R& x, std::optional<ObjectHandle> o) { x.gameObject = o.value_or(ObjectHandle()); })
      .Property("worldPosition", [](const R& x) { return x.worldPosition; }, [](R& x, Vector3 v) { x.worldPosition = v; })
      .Property("screenPosition", [](const R& x) { return x.screenPosition; },
                [](R& x, Vector2 v) { x.screenPosition = v; })
      .Property("isValid", &R::isValid)
      .Method("Clear", [](R& x) { x = R{}; });

  // Builds the getter and setter for one ObjectHandle field, so the four object properties share
  // the same nil handling: an absent value becomes an empty handle. The member pointer `m` is
  // captured by value because the returned lambdas outlive this call.
  auto objectProp = [](ObjectHandle Data::*m) {
    return std::make_pair([m](const Data& d) { return d.*m; },
                          [m](Data& d, std::optional<ObjectHandle> o) { d.*m = o.value_or(ObjectHandle()); });
  };
  // Each pair is made once here and then split, as Property takes the getter and the setter as
  // separate arguments.
  const auto enter = objectProp(&Data::pointerEnter);
  const auto press = objectProp(&Data::pointerPress);
  const auto rawPress = objectProp(&Data::rawPointerPress);
  const auto drag = objectProp(&Data::pointerDrag);
  // The event system argument is accepted for the engine's constructor form and not kept.
  r.Class<Data>("PointerEventData")
      .Constructor([](std::optional<Handle<EventSystem>>) { return std::make_shared<Data>(); })
      .Property("pointerId", [](const Data& d) { return d.pointerId; }, [](Data& d, int v) { d.pointerId = v; })
      .Property("button", [](const Data& d) { return d.button; }, [](Data& d, Data::InputButton b) { d.button = b; })
      .Property("position", [](const Data& d) { return d.position; }, [](Data& d, Vector2 v) { d.position = v; })
      .Property("delta", [](const Data& d) { return d.delta; }, [](Data& d, Vector2 v) { d.delta = v; })
      .Property("pressPosition", [](const Data& d) { return d.pressPosition; },
                [](Data& d, Vector2 v) { d.pressPosition = v; })
      .Property("scrollDelta", [](const Data& d) { return d.scrollDelta; }, [](Data& d, Vector2 v) { d.scrollDelta = v; })
      .Property("dragging", [](const Data& d) { return d.dragging; }, [](Data& d, bool v) { d.dragging = v; })
      .Property("eligibleForClick", [](const Data& d) { return d.eligibleForClick; },
                [](Data& d, bool v) { d.eligibleForClick = v; })
      .Property("useDragThreshold", [](const Data& d) { return d.useDragThreshold; },
                [](Data& d, bool v) { d.useDragThreshold = v; })
      .Property("clickCount", [](const Data& d) { return d.clickCount; }, [](Data& d, int v) { d.clickCount = v; })
      .Property("pressEventCamera", [](const Data& d) { return d.pointerPressRaycast.eventCamera; })
      .Property("enterEventCamera", [](const Data& d) { return d.pointerCurrentRaycast.eventCamera; })
      // Read as copies: a change reaches the data only by assigning the result back.
      .Property("pointerCurrentRaycast", [](const Data& d) { return Copy(d.pointerCurrentRaycast); },
                [](Data& d, std::shared_ptr<R> v) { Assign(d.pointerCurrentRaycast, v); })
      .Property("pointerPressRaycast", [](const Data& d) { return Copy(d.pointerPressRaycast); },
                [](Data& d, std::shared_ptr<R> v) { Assign(d.pointerPressRaycast, v); })
      .Property("pointerEnter", enter.first, enter.second)
      .Property("pointerPress", press.first, press.second)
      .Property("rawPointerPress", rawPress.first, rawPress.second)
      .Property("pointerDrag", drag.first, drag.second)
      .Method("IsPointerMoving", &Data::IsPointerMoving);
  // The enum goes into a namespace with the same name as the class, so scripts write
  // PointerEventData.InputButton.Left beside the constructor call PointerEventData(es).
  r.Namespace("PointerEventData")
      .Enum<Data::InputButton>("InputButton", {{"Left", Data::InputButton::Left},
                                               {"Right", Data::InputButton::Right},
                                               {"Middle", Data::InputButton::Middle}});

  using E = EventSystem;
  // `current` is worked out again at each read, so a script sees a change of system at once, and
  // it compares equal to nil when no system is enabled. A negative threshold makes the setter
  // throw, which the script gets as an error with the same message. IsPointerOverGameObject
  // without an argument asks about pointer 0.
  r.Class<E, Component>("EventSystem")
      .StaticProperty("current", [] { return Handle<E>::From(E::current()); })
      .Property("pixelDragThreshold", &E::pixelDragThreshold, &E::SetPixelDragThreshold)
      .Method("IsPointerOverGameObject", [](const E& e, std::optional<int> id) { return e.IsPointerOverGameObject(id.value_or(0)); });
}

}  // namespace qz::engine
