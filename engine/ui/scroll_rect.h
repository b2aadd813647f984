// ScrollRect: a view through which a larger content rectangle is dragged, flung and scrolled.
//
// The view is the viewport's rectangle (the scroll view's own when no viewport is set); the
// content is a child rectangle moved by its anchoredPosition. Bounds are taken in the view's
// local space. Content no larger than the view on an axis counts, for bounds and positions, as
// exactly the view's size there, grown around the content's pivot, so its normalized position on
// that axis is 0 or 1 (1 when the content, so grown, reaches past the view's left / lower edge).
//
// Pointer input (left button only, while active and enabled with a content):
//   initialize-potential-drag  stops the movement;
//   begin-drag                 remembers the pointer (in the view, through the press camera) and
//                              the content's position; the drag threshold of the event system
//                              lies before it, so the content follows from the point where the
//                              drag began;
//   drag                       content = start + pointer movement, on the enabled axes; past the
//                              ends an Elastic view lets it go only part of the way (rubber band),
//                              a Clamped one not at all;
//   end-drag                   lets go;
//   scroll                     moves the content by the scroll delta times scrollSensitivity (a
//                              positive y scrolls up and moves the content down); a view with one
//                              axis takes the larger delta component for it.
//
// Late update, once per frame with the unscaled frame time dt:
//   - not dragging and out of bounds or moving: Elastic springs back (a critically damped spring
//     of time elasticity, 0.1 s), otherwise with inertia the velocity decays by
//     decelerationRate^dt (0.135 per second) and stops below 1 unit/s, without inertia it is 0;
//     Clamped then keeps the content inside;
//   - dragging with inertia: velocity = lerp(velocity, moved / dt, 10 dt);
//   - then, only when the content's position or the view's or content's bounds changed since the
//     last notice, onValueChanged hears normalizedPosition (a listener that moves the content
//     again is heard in the next late update).
// The first late update, the first scroll and the first normalized-position set after the view
// is enabled force a canvas update (Canvas::ForceUpdateCanvases) when no canvas phase has run
// since, so they see laid-out rectangles; later ones never do. A canvas phase after the view is
// enabled or resized takes its bounds as the last notified ones (what that phase changed sends no
// notice).
//
// Setting a normalized position (0 = left / bottom edge of the content at the view's, 1 = right /
// top) moves the content only when that changes its local position by more than 0.01 units, and
// then zeroes that axis's velocity.
//
// Main-thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "engine/phase_hook.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/unity_event.h"

namespace qz::engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public RectSizeListener {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  using ScrollRectEvent = UnityEvent<Vector2>;

  static constexpr float kDefaultElasticity = 0.1f;
  static constexpr float kDefaultDecelerationRate = 0.135f;

  // An axis-aligned box in the view's local space.
  struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    friend bool operator==(const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; }
  };

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // --- settings (scene fields of the same names) ---
  const Handle<RectTransform>& content() const { return content_; }
  void SetContent(Handle<RectTransform> c) { content_ = std::move(c); }
  const Handle<RectTransform>& viewport() const { return viewport_; }
  void SetViewport(Handle<RectTransform> v) {
    viewport_ = std::move(v);
    layout_pending_ = true;
  }
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = kDefaultElasticity;
  bool inertia = true;
  float decelerationRate = kDefaultDecelerationRate;
  float scrollSensitivity = 1.0f;

  // The rectangle the content is seen through (viewport, else the scroll view's own).
  RectTransform& viewRect() const;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // Shared so that a script holding the event keeps it after the view is gone.
  const std::shared_ptr<ScrollRectEvent>& onValueChanged() const { return on_value_changed_; }

  // The bounds as last computed (after a drag, a set, a late update).
  Bounds viewBounds() const { return view_bounds_; }
  Bounds contentBounds() const { return content_bounds_; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void OnRectTransformDimensionsChange() override { layout_pending_ = true; }

 private:
  bool Active() const { return isActiveAndEnabled() && content_; }
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  void EnsureLayoutHasRebuilt();
  // What a canvas phase means to the view: its bounds become the last notified.
  void AfterLayout();
  void UpdateBounds() const;
  Bounds ContentBoundsInView() const;
  // How far the content, moved by `delta`, must move back to lie within the view.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void UpdatePrevData();

  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  bool has_rebuilt_layout_ = false;
  bool layout_pending_ = false;
  Vector2 pointer_start_local_cursor_;
  Vector2 content_start_position_;
  // Recomputed by every reader: the rectangles may have moved since.
  mutable Bounds view_bounds_;
  mutable Bounds content_bounds_;
  Vector2 prev_position_;
  Bounds prev_view_bounds_;
  Bounds prev_content_bounds_;
  std::shared_ptr<ScrollRectEvent> on_value_changed_ = std::make_shared<ScrollRectEvent>();
  PhaseHook after_layout_hook_;
};

}  // namespace qz::engine
