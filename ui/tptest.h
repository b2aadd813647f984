// TPTest: a developer test component for the seat animations. Five seconds of real time after it
// starts it plays "SeatFocus" and then "SeatTick" at speed 0.2 on its object's Animation (the
// legacy component, which plays one clip at a time, so "SeatTick" is the one left playing); five
// seconds of real time after that it plays "SeatDefaultSize".
//
// The waits are one coroutine started in Start, so they stop, like any coroutine, when the object
// is deactivated or the component destroyed; each ends in the first coroutine phase whose real
// time (Time::realtimeSinceStartup, unaffected by the time scale) has reached it.
//
// Errors (std::runtime_error, logged by the engine as the coroutine's exception, which ends it):
// no Animation on its object when a play is due. A clip the Animation lacks is its own warning;
// the speed is then left alone.
//
// Main thread only.
#pragma once

#include "engine/component.h"

class TPTest : public qz::engine::Component {
 public:
  static constexpr double kWaitSeconds = 5.0;
  static constexpr float kTickSpeed = 0.2f;

  void Start() override;

 private:
  qz::engine::Yield Step();
  void PlayFocusAndTick();
  void PlayDefaultSize();

  int phase_ = 0;           // 0 before the first play, 1 before the second, 2 done
  double waitUntil_ = 0.0;  // real time at which the current wait ends
};
