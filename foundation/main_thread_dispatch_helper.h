// QZPlat::MainThreadDispatchHelper: the hidden component that pumps MainThreadDispatcher on the
// main thread, by the engine's repeating invocation every WaitForSecondsTime seconds of engine
// time, and copies the engine's frame counter each frame. Lives on the object
// "MainThreadDispatchHelper", which survives scene loads.
#pragma once

#include "engine/component.h"

namespace QZPlat {

class MainThreadDispatchHelper : public qz::engine::Component {
 public:
  static constexpr float WaitForSecondsTime = 0.005f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace QZPlat
