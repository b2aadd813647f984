// LoadSceneAsync: a scene component through which scripts change scenes. LoadGameScene hands one
// action to the main thread (QZPlat::Loom::DispatchToMainThread, not waiting, safe mode; on the
// main thread it runs at once), which starts the component's scene task:
//   1. start the engine's asynchronous load of the scene by name (SceneManager) and hold its
//      activation back; an unknown name is logged by the engine and the task ends;
//   2. read the progress widened to double: below 0.899 wait 0.1 s and read again; otherwise wait
//      1 s, allow the activation, call `function` (when set) and end. The engine activates the
//      scene in the next frame, so the function still runs on a live component.
// The waits count real (unscaled) time, so a scene change still happens while the game runs at
// time scale 0. The task belongs to the component: it ends silently when the component's object
// is destroyed or deactivated.
//
// Main thread only (the dispatch makes a call from elsewhere run there).
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"

class LoadSceneAsync : public qz::engine::Component {
 public:
  using Finished = std::function<void()>;

  // Progress at or above this counts as loaded; with activation held the engine stops at 0.9.
  static constexpr double kLoadedProgress = 0.899;
  static constexpr double kPollSeconds = 0.1;
  static constexpr double kActivationDelaySeconds = 1.0;

  void LoadGameScene(const std::string& sceneName, Finished function);
};
