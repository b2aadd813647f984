// DOTween: the tween runtime's settings and its list of running tweens, and the factories that make
// tweens of transforms and graphics.
//
// The runtime hooks into FramePhase::AfterUpdate the first time a tween is made: every frame it
// advances each tween made in an earlier frame, in the order they were made, then drops the
// killed ones and those handed to a sequence (the sequence plays them). Tweens made during the phase (by a callback) wait for the next frame. An exception
// escaping a tween's callback is logged as an exception entry and the other tweens go on. The list
// survives Engine::Reset; tweens of destroyed targets are killed at their next advance.
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/transform.h"
#include "engine/tween/path_tweener.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweener.h"
#include "engine/ui/graphic.h"

namespace DG::Tweening {

class DOTween {
 public:
  // Multiplies every tween's time. Throws std::invalid_argument for negative or non-finite.
  static float timeScale();
  static void SetTimeScale(float scale);
  // The ease of a new tween (OutQuad unless changed). Unset is refused (std::invalid_argument).
  static Ease defaultEaseType();
  static void SetDefaultEaseType(Ease ease);

  // Counts and kills reach the runtime's own tweens: a tween inside a sequence is the sequence's
  // (kill the sequence), and a sequence has no target of its own.
  // Kills every live tween of the target (completing each first when `complete`); the count killed.
  static int Kill(const qz::engine::Handle<qz::engine::Component>& target, bool complete = false);
  static int KillAll(bool complete = false);
  // Live tweens of the target (0 for none).
  static int TweensOf(const qz::engine::Handle<qz::engine::Component>& target);
  // The live tweens in the runtime.
  static int TotalActiveTweens();

  // --- factories (the target must be alive: std::invalid_argument otherwise; a negative or
  // non-finite duration too) ---
  static std::shared_ptr<Tweener> DOLocalMove(qz::engine::Transform& t, qz::engine::Vector3 end, float duration);
  // axis: 0 x, 1 y, 2 z
  static std::shared_ptr<Tweener> DOLocalMoveAxis(qz::engine::Transform& t, int axis, float end, float duration);
  static std::shared_ptr<Tweener> DOLocalMoveX(qz::engine::Transform& t, float end, float duration) {
    return DOLocalMoveAxis(t, 0, end, duration);
  }
  static std::shared_ptr<Tweener> DOLocalMoveY(qz::engine::Transform& t, float end, float duration) {
    return DOLocalMoveAxis(t, 1, end, duration);
  }
  static std::shared_ptr<Tweener> DOLocalMoveZ(qz::engine::Transform& t, float end, float duration) {
    return DOLocalMoveAxis(t, 2, end, duration);
  }
  static std::shared_ptr<Tweener> DOLocalRotate(qz::engine::Transform& t, qz::engine::Vector3 endEuler, float duration,
                                                RotateMode mode = RotateMode::Fast);
  static std::shared_ptr<Tweener> DOScale(qz::engine::Transform& t, qz::engine::Vector3 end, float duration);
  static std::shared_ptr<Tweener> DOFade(qz::engine::Graphic& g, float endAlpha, float duration);
  static std::shared_ptr<Tweener> DOColor(qz::engine::Graphic& g, qz::engine::Color end, float duration);

  // An empty sequence, playing (it starts in the next frame's tween phase, like any tween).
  static std::shared_ptr<class Sequence> Sequence();
  // A move through the waypoints at an even speed, starting from where the target stands when the
  // tween starts; world or local positions. An empty path: std::invalid_argument.
  static std::shared_ptr<PathTweener> DOPath(qz::engine::Transform& t, std::vector<qz::engine::Vector3> waypoints,
                                             float duration, PathType type = PathType::Linear);
  static std::shared_ptr<PathTweener> DOLocalPath(qz::engine::Transform& t, std::vector<qz::engine::Vector3> waypoints,
                                                  float duration, PathType type = PathType::Linear);

  // Resets the settings and kills every tween without callbacks (tests, Engine-level restarts).
  static void ResetForTests();
};

}  // namespace DG::Tweening
