// Input: a queue of pointer, key and acceleration events, applied once per frame in the engine's
// input phase (before pending starts), and the state that frame reads. One per engine
// (Engine::Get().input()); main thread only.
//
// Events are queued from C++ (tests, tools), from the scripts' test hook and from qzhost's
// --input file; one queued during a frame is applied at the start of the next one (a feeder hook
// of negative order in the Input phase gets its events applied in the same frame).
//
// Pointers are touches (fingerId 0..kMaxPointers-1). Mouse button 0 is driven by them, as a
// touch device drives it: it goes down when the first pointer is pressed, up when the last one is
// released; mousePosition follows the oldest pressed pointer, else the last pointer event.
// Buttons 1 and 2 are never pressed.
//
// One frame's rules:
//   - Down and up states (GetMouseButtonDown/Up, GetKeyDown/Up) last one frame.
//   - A press and release in the same frame: the button or key is down and up in that frame and not
//     held; the touch shows Began in that frame and Ended in the next, so no phase is lost.
//   - A second press of the same pointer (or key) in a frame where it was already released waits,
//     with every later event of that pointer (key), for the next frame.
//   - A touch is Began in its press frame, Moved in a frame with moves (deltaPosition from its
//     position at the end of the previous frame), Stationary otherwise, Ended in its release frame,
//     and gone the frame after.
//   - A press of a pointer already pressed counts as a move; a release or key-up of something not
//     pressed, and a key-down of a held key, change nothing.
//   - Acceleration keeps its last value.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "engine/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMaxPointers = 10;

  // --- queue (applied at the next input phase) ---
  // Throw std::invalid_argument for a coordinate that is not finite or a pointer outside
  // 0..kMaxPointers-1.
  void Press(float x, float y, int pointer = 0);
  void Move(float x, float y, int pointer = 0);
  void Release(float x, float y, int pointer = 0);
  // Releases where the pointer last was.
  void Release(int pointer = 0);
  // Throws std::invalid_argument for KeyCode::None.
  void Key(KeyCode key, bool down);
  void Acceleration(float x, float y, float z);
  std::size_t queued() const { return queue_.size(); }

  // --- this frame ---
  // (x, y, 0) in screen pixels.
  Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0.0f}; }
  // Throw std::invalid_argument for a button outside 0..6.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range unless 0 <= index < touchCount().
  Touch GetTouch(int index) const;
  bool GetKey(KeyCode key) const { return held_.contains(key); }
  bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return up_.contains(key); }
  Vector3 acceleration() const { return accel_; }

  // --- engine ---
  // The input phase: ends last frame's one-frame states, then applies the queue.
  void ApplyQueued();
  // Drops the queue and every state.
  void Reset();

 private:
  enum class Kind { Press, Move, Release, ReleaseInPlace, Key, Acceleration };
  struct Event {
    Kind kind;
    int pointer = 0;
    KeyCode key = KeyCode::None;
    bool down = false;
    float x = 0.0f, y = 0.0f, z = 0.0f;
  };
  struct TouchState {
    Touch touch;
    Vector2 frameStart;
    bool held = true;        // pressed and not released
    bool endNextFrame = false;  // released in its press frame
  };

  static void CheckPointer(int pointer);
  static void CheckButton(int button);
  void StartFrame();
  // False when the event must wait for the next frame.
  bool Apply(const Event& e);
  TouchState* FindTouch(int pointer);
  int HeldCount() const;
  void FollowMouse(Vector2 p);

  std::vector<Event> queue_;
  std::vector<TouchState> touches_;  // press order
  std::set<int> releasedThisFrame_;  // pointers
  std::set<KeyCode> held_, down_, up_;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  Vector2 mouse_;
  Vector3 accel_;
};

}  // namespace qz::engine
