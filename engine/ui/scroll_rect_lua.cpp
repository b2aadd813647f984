// Scripts drive a scroll view: its settings, velocity, normalized positions and the value-changed
// event (listeners get the normalized position as a Vector2).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>

#include "binding/registry.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_rect_lua.h"
#include "engine/ui/unity_event_lua.h"

namespace qz::engine {

// Binds the component in three steps: the class with its members, then the enum and the event type
// under the same name. Plain settings are bound as fields, so a script writes them directly. The
// content and viewport go through their setters, because SetViewport also marks the layout as
// pending; their optional argument turns an absent value into an empty handle. viewRect and
// onValueChanged have a getter and no setter. The normalizedPosition setter is a lambda because
// SetNormalizedPosition is overloaded and its bare address would be ambiguous.
void RegisterScrollRectLua(qz::lua::Registry& r) {
  using S = ScrollRect;
  using Rt = std::optional<Handle<RectTransform>>;
  r.Class<S, Component>("ScrollRect")
      .Property("content", [](const S& s) { return s.content(); },
                [](S& s, Rt c) { s.SetContent(c.value_or(Handle<RectTransform>())); })
      .Property("viewport", [](const S& s) { return s.viewport(); },
                [](S& s, Rt v) { s.SetViewport(v.value_or(Handle<RectTransform>())); })
      .Property("viewRect", [](const S& s) { return Handle<RectTransform>::From(&s.viewRect()); })
      .Field("horizontal", &S::horizontal)
      .Field("vertical", &S::vertical)
      .Field("movementType", &S::movementType)
      .Field("elasticity", &S::elasticity)
      .Field("inertia", &S::inertia)
      .Field("decelerationRate", &S::decelerationRate)
      .Field("scrollSensitivity", &S::scrollSensitivity)
      .Property("velocity", &S::velocity, &S::SetVelocity)
      .Property("normalizedPosition", &S::normalizedPosition, [](S& s, Vector2 v) { s.SetNormalizedPosition(v); })
      .Property("horizontalNormalizedPosition", &S::horizontalNormalizedPosition, &S::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &S::verticalNormalizedPosition, &S::SetVerticalNormalizedPosition)
      .Property("onValueChanged", [](const S& s) { return s.onValueChanged(); })
      .Method("StopMovement", &S::StopMovement)
      // Scripts that forward pointer events (a nested view handing on a drag) call these.
      .Method("OnInitializePotentialDrag", [](S& s, PointerEventData& e) { s.OnInitializePotentialDrag(e); })
      .Method("OnBeginDrag", [](S& s, PointerEventData& e) { s.OnBeginDrag(e); })
      .Method("OnDrag", [](S& s, PointerEventData& e) { s.OnDrag(e); })
      .Method("OnEndDrag", [](S& s, PointerEventData& e) { s.OnEndDrag(e); })
      .Method("OnScroll", [](S& s, PointerEventData& e) { s.OnScroll(e); });
  // Scripts reach the values as ScrollRect.MovementType.Clamped and so on; a new enumerator in C++
  // has to be added here too.
  r.Namespace("ScrollRect")
      .Enum<S::MovementType>("MovementType", {{"Unrestricted", S::MovementType::Unrestricted},
                                             {"Elastic", S::MovementType::Elastic},
                                             {"Clamped", S::MovementType::Clamped}});
  // Gives the object behind onValueChanged its script type; its Vector2 argument must match
  // ScrollRectEvent.
  BindUnityEvent<Vector2>(r.Namespace("ScrollRect"), "ScrollRectEvent");
}

}  // namespace qz::engine
