/*
 * Creates tweens, keeps them in one shared list and advances that list once per frame after the
 * update phase. Each factory method checks its target, if it has one, builds the tween and passes
 * it to Run, which lists it and hooks Tick into the engine on first use. Tick moves the tweens on;
 * Tick and the kill calls then drop those that are no longer active or belong to a sequence.
 * Counting and killing by target rest on the identity of the target's handle.
 */
#include "engine/tween/dotween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/phase_hook.h"
#include "engine/time.h"

namespace DG::Tweening {

namespace {

using qz::engine::Component;
using qz::engine::Handle;

// The runtime's one state (the library's static settings and running list). Main thread only.
struct Runtime {
  float time_scale = 1.0f;
  Ease default_ease = Ease::OutQuad;
  // May still hold killed or nested tweens between sweeps, so code that counts or kills filters
  // with Gone.
  std::vector<std::shared_ptr<Tween>> tweens;
  qz::engine::PhaseHook hook;
};

Runtime& State() {
  static Runtime r;
  return r;
}

// Killed, or handed to a sequence that plays it from now on.
bool Gone(const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); }

void Tick() {
  Runtime& r = State();
  const int frame = qz::engine::Time::frameCount();
  const float scaled = qz::engine::Time::deltaTime();
  const float unscaled = qz::engine::Time::unscaledDeltaTime();
  // By index: callbacks may append tweens (they wait for the next frame) or kill any tween.
  for (std::size_t i = 0; i < r.tweens.size(); ++i) {
    // A copy of the pointer, since an append from a callback can move the vector's storage and a
    // kill can drop the list's own reference.
    std::shared_ptr<Tween> t = r.tweens[i];
    // A tween made during frame 10 first advances in frame 11. Nested ones are played by their
    // sequence and would otherwise move twice.
    if (t->createdFrame() >= frame || t->IsNested()) continue;
    // A failing callback is one tween's problem: it is logged and the others still advance.
    try {
      t->Advance(scaled, unscaled, r.time_scale);
    } catch (const std::exception& e) {
      qz::engine::Log::Exception(e);
    }
  }
  std::erase_if(r.tweens, Gone);
}

template <class T>
std::shared_ptr<T> Run(std::shared_ptr<T> t) {
  Runtime& r = State();
  if (!r.hook) r.hook = qz::engine::Engine::Get().AddPhaseHook(qz::engine::FramePhase::AfterUpdate, &Tick);
  r.tweens.push_back(t);
  return t;
}

void CheckTarget(const Component& target) {
  if (target.pendingDestroy()) throw std::invalid_argument("cannot tween a destroyed object");
}

std::shared_ptr<Tweener> Add(Tweener::Kind kind, Component& target, Tweener::Values end, float duration) {
  CheckTarget(target);
  return Run(std::make_shared<Tweener>(kind, Handle<Component>::From(&target), end, duration));
}

// A null identity matches every tween. Returns how many were killed.
int KillWhere(bool complete, const void* identity) {
  // A copy: kill callbacks may make or kill tweens.
  const std::vector<std::shared_ptr<Tween>> list = State().tweens;
  int n = 0;
  // A raising callback does not spare the other tweens: each is killed, then the first error
  // goes on to the caller.
  std::exception_ptr error;
  for (const auto& t : list) {
    // Tested for each tween in turn, because a callback from an earlier kill may have finished off
    // a later one in the copy; that one is not counted.
    if (Gone(t) || (identity && !t->IsFrom(identity))) continue;
    try {
      t->Kill(complete);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    ++n;
  }
  // The sweep comes before the rethrow so that a failing callback does not leave killed tweens in
  // the list.
  std::erase_if(State().tweens, Gone);
  if (error) std::rethrow_exception(error);
  return n;
}

}  // namespace

float DOTween::timeScale() { return State().time_scale; }

void DOTween::SetTimeScale(float scale) {
  // isfinite also turns away NaN, which the comparison with 0 would let through.
  if (!std::isfinite(scale) || scale < 0.0f) throw std::invalid_argument("DOTween.timeScale must be 0 or more");
  State().time_scale = scale;
}

Ease DOTween::defaultEaseType() { return State().default_ease; }

void DOTween::SetDefaultEaseType(Ease ease) {
  if (ease == Ease::Unset || static_cast<int>(ease) < 0 || static_cast<int>(ease) >= kEaseCount)
    throw std::invalid_argument("DOTween.defaultEaseType must be a known ease other than Unset");
  State().default_ease = ease;
}

int DOTween::Kill(const Handle<Component>& target, bool complete) {
  // An empty handle has no identity, and passing null on would make KillWhere kill everything.
  if (!target.Identity()) return 0;
  return KillWhere(complete, target.Identity());
}

int DOTween::KillAll(bool complete) { return KillWhere(complete, nullptr); }

int DOTween::TweensOf(const Handle<Component>& target) {
  if (!target.Identity()) return 0;
  return static_cast<int>(std::count_if(State().tweens.begin(), State().tweens.end(), [&](const auto& t) {
    return !Gone(t) && t->IsFrom(target.Identity());
  }));
}

// A sequence counts as one, whatever it contains.
int DOTween::TotalActiveTweens() {
  return static_cast<int>(std::count_if(State().tweens.begin(), State().tweens.end(),
                                        [](const auto& t) { return !Gone(t); }));
}

std::shared_ptr<Tweener> DOTween::DOLocalMove(qz::engine::Transform& t, qz::engine::Vector3 end, float duration) {
  return Add(Tweener::Kind::LocalMove, t, {end.x, end.y, end.z, 0}, duration);
}

std::shared_ptr<Tweener> DOTween::DOLocalMoveAxis(qz::engine::Transform& t, int axis, float end, float duration) {
  static constexpr Tweener::Kind kinds[] = {Tweener::Kind::LocalMoveX, Tweener::Kind::LocalMoveY,
                                           Tweener::Kind::LocalMoveZ};
  if (axis < 0 || axis > 2) throw std::invalid_argument("axis must be 0, 1 or 2");
  // The single value goes in the first slot for all three axes: axis 1 with end 3 gives LocalMoveY
  // and {3, 0, 0, 0}.
  return Add(kinds[axis], t, {end, 0, 0, 0}, duration);
}

std::shared_ptr<Tweener> DOTween::DOLocalRotate(qz::engine::Transform& t, qz::engine::Vector3 endEuler, float duration,
                                                RotateMode mode) {
  auto tw = Add(Tweener::Kind::LocalRotate, t, {endEuler.x, endEuler.y, endEuler.z, 0}, duration);
  // In time although the tween is already listed: Tick skips tweens created in the current frame.
  tw->SetRotateMode(mode);
  return tw;
}

std::shared_ptr<Tweener> DOTween::DOScale(qz::engine::Transform& t, qz::engine::Vector3 end, float duration) {
  return Add(Tweener::Kind::Scale, t, {end.x, end.y, end.z, 0}, duration);
}

std::shared_ptr<Tweener> DOTween::DOFade(qz::engine::Graphic& g, float endAlpha, float duration) {
  return Add(Tweener::Kind::Fade, g, {endAlpha, 0, 0, 0}, duration);
}

std::shared_ptr<Tweener> DOTween::DOColor(qz::engine::Graphic& g, qz::engine::Color end, float duration) {
  return Add(Tweener::Kind::Color, g, {end.r, end.g, end.b, end.a}, duration);
}

// Inside DOTween the plain name Sequence means this function, so the class keyword is needed to
// name the type.
std::shared_ptr<Sequence> DOTween::Sequence() { return Run(std::make_shared<class Sequence>()); }

std::shared_ptr<PathTweener> DOTween::DOPath(qz::engine::Transform& t, std::vector<qz::engine::Vector3> waypoints,
                                             float duration, PathType type) {
  // Path tweens do not pass through Add, so the target is checked here.
  CheckTarget(t);
  return Run(std::make_shared<PathTweener>(t, std::move(waypoints), duration, type, PathSpace::World));
}

std::shared_ptr<PathTweener> DOTween::DOLocalPath(qz::engine::Transform& t, std::vector<qz::engine::Vector3> waypoints,
                                                  float duration, PathType type) {
  CheckTarget(t);
  return Run(std::make_shared<PathTweener>(t, std::move(waypoints), duration, type, PathSpace::Local));
}

void DOTween::ResetForTests() {
  Runtime& r = State();
  // Drops the list's references without calling Kill.
  r.tweens.clear();
  r.time_scale = 1.0f;
  r.default_ease = Ease::OutQuad;
}

}  // namespace DG::Tweening
