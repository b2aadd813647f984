// Engine time. Written by Engine::Step on the main thread, readable from any thread (atomics).
//
// time() advances by dt * timeScale at the start of every Step; unscaledTime() by dt. Both start
// at 0 after Engine::Reset, and the first frame sees time() == its dt. frameCount() counts Steps
// (1 during the first frame). realtimeSinceStartup() is the real clock since the engine (or the
// last Reset) started.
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
