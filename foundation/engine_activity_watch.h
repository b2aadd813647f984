// QZPlat::EngineActivityWatch: records whether the engine is running, paused and focused, for the
// thread facade's waits on worker threads. Lives on its own hidden object "LoomActivityWatch",
// which survives scene loads; the flags are readable from any thread.
#pragma once

#include "engine/component.h"

namespace QZPlat {

class EngineActivityWatch : public qz::engine::Component {
 public:
  // Creates the watch object when none is alive (main thread).
  static void Ensure();

  // Not quitting (neither asked to quit nor told the application quits).
  static bool Running();
  // Running, not paused and focused.
  static bool Active();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Tests: back to running, unpaused and focused.
  static void ResetForTests();
};

}  // namespace QZPlat
