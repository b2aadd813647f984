/*
 * Moves a content rectangle behind a view and reports where it stands. Pointer handlers and the
 * normalized-position setters place the content directly, while LateUpdate adds springs and
 * inertia and then notifies listeners. Both rest on bounds in the view's local space, which
 * UpdateBounds must refresh before CalculateOffset or a position is worked out from them. The
 * prev_ fields hold the last noted state: LateUpdate compares against them to decide on a notice
 * and to measure drag speed. A canvas phase after enabling or a resize resets them through
 * AfterLayout, so layout by itself is not reported as scrolling.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"

namespace qz::engine {

namespace {

// Positions closer than this to an edge count as on it (so float noise never starts a spring).
constexpr float kEdgeTolerance = 0.001f;
// A set normalized position moves the content only by more than this.
constexpr float kSetTolerance = 0.01f;
// Below this speed (units per second) inertia and springs stop.
constexpr float kStopSpeed = 1.0f;
// After the interface's own canvas work (layout and rebuilds run at order 0).
constexpr int kAfterLayoutOrder = 1000;

// A critically damped spring towards `target` (the game-programming classic): the speed is
// carried in `velocity` from frame to frame, and the result never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when elasticity is set to 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // One test serves both directions: a rising value has passed the target when out is above it, a
  // falling one when out is not. Zeroing the speed keeps the next frame from carrying on past it.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

// How far the view lets content go past an edge when dragged `overStretching` beyond it.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return overStretching;
  // Grows ever more slowly towards viewSize without reaching it: 100 past the edge of a 400 view
  // gives 400 * (1 - 1 / 1.1375), about 48. The sign of the overstretch is put back at the end.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::OnEnable() {
  layout_pending_ = true;
  after_layout_hook_ = Engine::Get().AddPhaseHook(
      FramePhase::Canvas,
      [h = Handle<ScrollRect>::From(this)] {
        // The handle is tested because the hook is not tied to a raw pointer. Without the pending
        // test every canvas phase would overwrite the noted state, and LateUpdate could miss
        // changes it has yet to report.
        if (h && h->layout_pending_) h->AfterLayout();
      },
      kAfterLayoutOrder);
}

void ScrollRect::OnDisable() {
  after_layout_hook_.Remove();
  // Makes the next enable force a canvas update again if it is needed before a canvas phase has
  // run.
  has_rebuilt_layout_ = false;
  dragging_ = false;
  scrolling_ = false;
  velocity_ = Vector2::zero;
}

RectTransform& ScrollRect::viewRect() const {
  if (viewport_) return *viewport_;
  return RectTransform::Ensure(*gameObject());
}

void ScrollRect::EnsureLayoutHasRebuilt() {
  if (has_rebuilt_layout_) return;
  has_rebuilt_layout_ = true;  // before the update: a view reached again from inside it waits
  Canvas::ForceUpdateCanvases();
  AfterLayout();
}

void ScrollRect::AfterLayout() {
  layout_pending_ = false;
  has_rebuilt_layout_ = true;
  // Bounds come first, since UpdatePrevData copies them; the other order would note stale ones and
  // cause a false notice.
  UpdateBounds();
  UpdatePrevData();
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
  if (!content_) return {};
  const RectTransform& view = viewRect();
  const auto corners = content_->GetWorldCorners();
  // Starting from the extremes lets the first corner replace both values. Taking the minimum and
  // maximum over the corners gives an upright box even when the content is rotated relative to the
  // view.
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector3& c : corners) {
    const Vector3 p = view.InverseTransformPoint(c);
    lo = Vector2::Min(lo, Vector2{p.x, p.y});
    hi = Vector2::Max(hi, Vector2{p.x, p.y});
  }
  return {lo, hi};
}

void ScrollRect::UpdateBounds() const {
  const Rect r = viewRect().rect();
  view_bounds_ = {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y + r.height}};
  content_bounds_ = ContentBoundsInView();
  if (!content_) return;
  // Short content stands for a content of the view's size placed by its pivot.
  const Vector2 pivot = content_->pivot();
  Vector2 size = content_bounds_.size();
  Vector2 center = content_bounds_.center();
  const Vector2 excess = view_bounds_.size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] > 0.0f) {
      // Example: view -200 to 200, content 100 to 200 with pivot 1. The excess is 300, the centre
      // goes from 150 to 0 and the size becomes 400, so the box spans -200 to 200 and counts as in
      // place.
      center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
      size[axis] = view_bounds_.size()[axis];
    }
  }
  content_bounds_ = {center - size * 0.5f, center + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  // Example: view -200 to 200, content -800 to 200. A delta of -50 leaves a gap of 50 at the top
  // and returns +50; a delta of +650 leaves one at the bottom and returns -50. Since UpdateBounds
  // grows short content to the view's size, gaps at both ends do not occur together.
  const Vector2 lo = content_bounds_.min + delta;
  const Vector2 hi = content_bounds_.max + delta;
  if (horizontal) {
    const float minOffset = view_bounds_.min.x - lo.x;
    const float maxOffset = view_bounds_.max.x - hi.x;
    if (minOffset < -kEdgeTolerance) {
      offset.x = minOffset;
    } else if (maxOffset > kEdgeTolerance) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    const float minOffset = view_bounds_.min.y - lo.y;
    const float maxOffset = view_bounds_.max.y - hi.y;
    if (maxOffset > kEdgeTolerance) {
      offset.y = maxOffset;
    } else if (minOffset < -kEdgeTolerance) {
      offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  const Vector2 now = content_->anchoredPosition();
  // A locked axis keeps its present value, whatever the caller worked out for it.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    content_->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::UpdatePrevData() {
  prev_position_ = content_ ? content_->anchoredPosition() : Vector2::zero;
  prev_view_bounds_ = view_bounds_;
  prev_content_bounds_ = content_bounds_;
}

float ScrollRect::NormalizedPosition(int axis) const {
  UpdateBounds();
  const float contentSize = content_bounds_.size()[axis];
  const float viewSize = view_bounds_.size()[axis];
  // Nothing is hidden here, so the division below would be by zero or nearly so; the answer is one
  // end or the other.
  if (contentSize <= viewSize || std::fabs(contentSize - viewSize) < 1e-5f) {
    return view_bounds_.min[axis] > content_bounds_.min[axis] ? 1.0f : 0.0f;
  }
  return (view_bounds_.min[axis] - content_bounds_.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!content_) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float hidden = content_bounds_.size()[axis] - view_bounds_.size()[axis];
  // The value is not limited to 0..1. With view -200 to 200, content -800 to 200 and value 0.5,
  // hidden is 600 and wantedMin -500, so the content moves up by 300.
  const float wantedMin = view_bounds_.min[axis] - value * hidden;
  Vector2 position = content_->anchoredPosition();
  const float wanted = position[axis] + wantedMin - content_bounds_.min[axis];
  if (std::fabs(position[axis] - wanted) > kSetTolerance) {
    position[axis] = wanted;
    content_->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !Active()) return;
  UpdateBounds();
  pointer_start_local_cursor_ = Vector2::zero;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                          pointer_start_local_cursor_);
  content_start_position_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The velocity is kept, so LateUpdate carries the fling on from here.
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !Active()) return;
  Vector2 cursor;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), cursor)) {
    return;
  }
  UpdateBounds();
  // Worked out from the start of the drag, not from the last event, so limits applied on the way
  // do not add up and the content returns with the pointer.
  Vector2 position = content_start_position_ + (cursor - pointer_start_local_cursor_);
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis) {
      // The offset has just put the content back at the edge; this lets part of it out again.
      // Pulled 100 past the edge of a 400 view, it shows about 48.
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view_bounds_.size()[axis]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!Active()) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y = -delta.y;  // a wheel turned up moves the content down
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  // Lasts until the end of the next LateUpdate, where it makes the elastic spring three times
  // slower.
  scrolling_ = delta != Vector2::zero;
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  if (!content_) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::zero);
  if (dt > 0.0f && !dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
    const Vector2 now = content_->anchoredPosition();
    Vector2 position = now;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        const float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
        position[axis] = SmoothDamp(now[axis], now[axis] + offset[axis], speed, smoothTime, dt);
        if (std::fabs(speed) < kStopSpeed) speed = 0.0f;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: two frames of 1/60 s
        // slow it as much as one of 1/30 s. At the default rate, 1000 units/s becomes about 967
        // after 1/60 s.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < kStopSpeed) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    // The bounds still describe the content at `now`, so the move is measured from there.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - now);
    SetContentAnchoredPosition(position);
  }
  if (dt > 0.0f && dragging_ && inertia) {
    // Must run before UpdatePrevData below replaces prev_position_. At dt 1/60 the blend is 1/6:
    // 10 units in a frame is 600 units/s, which takes a resting velocity to 100.
    const Vector2 moved = (content_->anchoredPosition() - prev_position_) / dt;
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
  }
  if (!(view_bounds_ == prev_view_bounds_) || !(content_bounds_ == prev_content_bounds_) ||
      content_->anchoredPosition() != prev_position_) {
    // Noted before the listeners run: one that moves the content is heard next frame.
    UpdatePrevData();
    on_value_changed_->Invoke(normalizedPosition());
  }
  scrolling_ = false;
}

}  // namespace qz::engine
