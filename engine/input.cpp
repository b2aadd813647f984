/*
 * Queues checked pointer, key and acceleration events and turns them into the touch, mouse and key
 * state that the queries read. The feed methods check their arguments before appending, so a
 * refused event leaves the queue as it was. ApplyQueued first ends last frame's short-lived states
 * through StartFrame, then hands the events to Apply in order and requeues those that must wait.
 * Mouse state has no events of its own but is derived from the touches.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qz::engine {
namespace {

// Refuses NaN and both infinities; a NaN would otherwise spread to the mouse position and touch
// deltas.
void CheckFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) throw std::invalid_argument("input coordinates must be finite numbers");
  }
}

}  // namespace

void Input::CheckPointer(int pointer) {
  if (pointer < 0 || pointer >= kMaxPointers) {
    throw std::invalid_argument("pointer must be 0 to " + std::to_string(kMaxPointers - 1) + ", not " + std::to_string(pointer));
  }
}

void Input::CheckButton(int button) {
  if (button < 0 || button > 6) throw std::invalid_argument("mouse button must be 0 to 6, not " + std::to_string(button));
}

void Input::Press(float x, float y, int pointer) {
  CheckFinite({x, y});
  CheckPointer(pointer);
  queue_.push_back({Kind::Press, pointer, KeyCode::None, true, x, y});
}

void Input::Move(float x, float y, int pointer) {
  CheckFinite({x, y});
  CheckPointer(pointer);
  queue_.push_back({Kind::Move, pointer, KeyCode::None, false, x, y});
}

void Input::Release(float x, float y, int pointer) {
  CheckFinite({x, y});
  CheckPointer(pointer);
  queue_.push_back({Kind::Release, pointer, KeyCode::None, false, x, y});
}

void Input::Release(int pointer) {
  CheckPointer(pointer);
  queue_.push_back({Kind::ReleaseInPlace, pointer});
}

void Input::Key(KeyCode key, bool down) {
  if (key == KeyCode::None) throw std::invalid_argument("KeyCode.None is not a key");
  queue_.push_back({Kind::Key, 0, key, down});
}

void Input::Acceleration(float x, float y, float z) {
  CheckFinite({x, y, z});
  queue_.push_back({Kind::Acceleration, 0, KeyCode::None, false, x, y, z});
}

// Buttons 1 to 6 pass the check and read false, as do the down and up queries for them.
bool Input::GetMouseButton(int button) const {
  CheckButton(button);
  return button == 0 && mouseHeld_;
}

bool Input::GetMouseButtonDown(int button) const {
  CheckButton(button);
  return button == 0 && mouseDown_;
}

bool Input::GetMouseButtonUp(int button) const {
  CheckButton(button);
  return button == 0 && mouseUp_;
}

// index counts touches in press order and is not the fingerId: with fingers 0 and 1 down, finger 1
// moves from index 1 to 0 once finger 0's touch is erased.
Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    throw std::out_of_range("touch index " + std::to_string(index) + " out of range (touchCount " + std::to_string(touchCount()) + ")");
  }
  return touches_[static_cast<std::size_t>(index)].touch;
}

void Input::ApplyQueued() {
  StartFrame();
  // StartFrame has to run even with no events, or a down state would last until the next event
  // came.
  if (queue_.empty()) return;
  std::vector<Event> batch;
  // The batch is swapped out so that waiting events can be pushed to queue_ inside the loop
  // without invalidating its iterators.
  batch.swap(queue_);
  std::set<int> waitingPointers;
  std::set<KeyCode> waitingKeys;
  for (const Event& e : batch) {
    const bool isKey = e.kind == Kind::Key;
    // Once one event waits, later ones for that pointer or key wait too, without reaching Apply.
    // In press, release, press, release of pointer 0 the third waits and so must the fourth:
    // applied now it would do nothing, and the press would stay held next frame. Acceleration
    // events also carry pointer 0, so they are exempted by kind.
    const bool waits = isKey ? waitingKeys.contains(e.key) : (e.kind != Kind::Acceleration && waitingPointers.contains(e.pointer));
    if (waits || !Apply(e)) {
      if (isKey) {
        waitingKeys.insert(e.key);
      } else {
        waitingPointers.insert(e.pointer);
      }
      queue_.push_back(e);  // before anything queued while this frame runs
    }
  }
}

void Input::Reset() { *this = Input(); }

void Input::StartFrame() {
  // Finished touches go before the loop below, which would otherwise turn them back to Stationary.
  std::erase_if(touches_, [](const TouchState& t) { return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled; });
  for (TouchState& t : touches_) {
    t.touch.phase = t.endNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
    t.endNextFrame = false;
    t.touch.deltaPosition = Vector2::zero;
    // Moves are measured from here, so several in a frame add up: 10,20 through 15,20 to 18,24
    // gives a delta of 8,4.
    t.frameStart = t.touch.position;
  }
  down_.clear();
  up_.clear();
  mouseDown_ = mouseUp_ = false;
}

Input::TouchState* Input::FindTouch(int pointer) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const TouchState& t) { return t.touch.fingerId == pointer; });
  return it == touches_.end() ? nullptr : &*it;
}

int Input::HeldCount() const {
  return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), [](const TouchState& t) { return t.held; }));
}

// Call this after touches_ is updated: a new press must already be in the list and a released
// touch no longer held, or the mouse follows the wrong pointer.
void Input::FollowMouse(Vector2 p) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [](const TouchState& t) { return t.held; });
  mouse_ = it != touches_.end() ? it->touch.position : p;
}

bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Press: {
      TouchState* t = FindTouch(e.pointer);
      // This also holds in the frame after a tap, where the touch shows Ended: its fingerId stays
      // taken until StartFrame erases it.
      if (t != nullptr && !t->held) return false;  // released this frame: the new press waits
      if (t != nullptr) return Apply({Kind::Move, e.pointer, KeyCode::None, false, e.x, e.y});
      const bool first = HeldCount() == 0;
      TouchState s;
      s.touch = {e.pointer, Vector2(e.x, e.y), Vector2::zero, TouchPhase::Began};
      s.frameStart = s.touch.position;
      touches_.push_back(s);
      if (first) {
        mouseDown_ = true;
        mouseHeld_ = true;
      }
      FollowMouse(s.touch.position);
      return true;
    }
    case Kind::Move: {
      TouchState* t = FindTouch(e.pointer);
      if (t == nullptr || !t->held) {
        if (HeldCount() == 0) FollowMouse({e.x, e.y});  // hovering
        return true;
      }
      t->touch.position = {e.x, e.y};
      if (t->touch.phase != TouchPhase::Began) {
        t->touch.phase = TouchPhase::Moved;
        t->touch.deltaPosition = t->touch.position - t->frameStart;
      }
      FollowMouse(t->touch.position);
      return true;
    }
    case Kind::Release:
    case Kind::ReleaseInPlace: {
      TouchState* t = FindTouch(e.pointer);
      if (t == nullptr || !t->held) return true;
      if (e.kind == Kind::Release) t->touch.position = {e.x, e.y};
      t->held = false;
      // A tap keeps Began for this frame; StartFrame turns it into Ended on its next run.
      if (t->touch.phase == TouchPhase::Began) {
        t->endNextFrame = true;
      } else {
        t->touch.phase = TouchPhase::Ended;
        t->touch.deltaPosition = t->touch.position - t->frameStart;
      }
      const Vector2 released = t->touch.position;
      if (HeldCount() == 0) {
        mouseUp_ = true;
        mouseHeld_ = false;
      }
      FollowMouse(released);
      return true;
    }
    case Kind::Key:
      if (e.down) {
        if (held_.contains(e.key)) return true;
        if (up_.contains(e.key)) return false;  // released this frame: the new press waits
        held_.insert(e.key);
        down_.insert(e.key);
      } else if (held_.erase(e.key) != 0) {
        up_.insert(e.key);
      }
      return true;
    case Kind::Acceleration:
      accel_ = {e.x, e.y, e.z};
      return true;
  }
  return true;
}

}  // namespace qz::engine
