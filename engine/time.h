// Engine time. Written by Engine::Step on the main thread, readable from any thread (atomics).
//
// time() advances by dt * timeScale at the start of every Step; unscaledTime() by dt. Both start
// at 0 after Engine::Reset, and the first frame sees time() == its dt. frameCount() counts Steps
// (1 during the first frame). realtimeSinceStartup() is real time in seconds, which the time scale
// does not affect: under the manual clock of tests (Step called directly) it advances by each
// frame's dt, so a countdown or a frame-rate label reading it is testable without sleeping; while
// Engine::RunRealTime runs it follows the steady clock, continuing from the value it had.
#pragma once

namespace qz::engine {

class Time {
 public:
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static int frameCount();
  static float timeScale();
  // Throws std::invalid_argument for a negative or non-finite scale.
  static void SetTimeScale(float scale);
  // Fixed step of FixedUpdate (scaled time), default 0.02 s.
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double realtimeSinceStartup();
};

}  // namespace qz::engine
