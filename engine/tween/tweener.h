// Tweener: one eased change of a target's value (a transform's local position, one axis of it, its
// local Euler angles or scale; a graphic's colour or alpha) over `duration` seconds.
//
// Life: made by the DOTween factories, playing, and first advanced in the frame AFTER the one that
// made it (see engine/README.md "Tweens"). Each advance: the delay runs out first; when it ends the
// start value is read from the target (a relative tween's end becomes start + offset); then the
// eased progress of the current loop is written to the target. Loops: `loops` repetitions (-1
// forever) of Restart (start again from the start value), Yoyo (every second loop runs back) or
// Incremental (each loop continues from where the last ended). After the last loop the tween is
// complete: OnStepComplete, then OnComplete, then (auto-kill, the default) it is killed (OnKill).
// Every loop end runs OnStepComplete.
//
// A killed tween stays a valid object but ignores every later call; IsActive() is false. A tween
// whose target is destroyed is killed at its next advance, without callbacks other than OnKill.
// Playing backwards runs toward the start and pauses there (not complete). Callbacks run on the
// main thread inside the tween phase or inside the call that caused them (Complete, Kill).
//
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween/ease.h"

namespace DG::Tweening {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
// Fast: each axis takes the shorter way round to the target angle. FastBeyond360: the raw Euler
// angles are interpolated, so an end of 720 turns twice.
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };

class Tweener : public std::enable_shared_from_this<Tweener> {
 public:
  enum class Kind { LocalMove, LocalMoveX, LocalMoveY, LocalMoveZ, LocalRotate, Scale, Fade, Color };
  using Values = std::array<float, 4>;
  using Callback = std::function<void()>;

  // Use the DOTween factories; `end` holds as many values as the kind writes.
  Tweener(Kind kind, qz::engine::Handle<qz::engine::Component> target, Values end, float duration);

  // --- settings (chainable in scripts; ignored once killed) ---
  // Throws std::invalid_argument for a negative or non-finite delay.
  void SetDelay(float seconds);
  void SetEase(Ease ease);  // Unset: the default ease at the time of the call
  // loops: -1 forever, 0 or 1 once. Throws std::invalid_argument below -1.
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetAutoKill(bool autoKill);
  // The end value becomes start + the given end (read as an offset) when the tween starts.
  void SetRelative(bool relative = true);
  void SetRotateMode(RotateMode mode);
  // Advance by the unscaled frame time instead of the scaled one (DOTween.timeScale still applies).
  void SetUpdate(bool unscaledTime);
  void SetTimeScale(float scale);  // std::invalid_argument for negative or non-finite
  void OnComplete(Callback cb);
  void OnStepComplete(Callback cb);
  void OnKill(Callback cb);

  // --- control ---
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  // From the start of the first loop, forward and playing; the delay runs again when
  // includeDelay, replaced by changeDelayTo when that is 0 or more. The captured start stays.
  void Restart(bool includeDelay = true, float changeDelayTo = -1.0f);
  // Jumps to the end of the last loop (infinite loops: does nothing), then as at a normal end.
  void Complete();
  // complete: Complete() first (with its callbacks); then OnKill. Later calls do nothing.
  void Kill(bool complete = false);

  // --- queries ---
  bool IsActive() const { return alive_; }
  bool IsPlaying() const { return alive_ && playing_; }
  bool IsBackwards() const { return backwards_; }
  bool IsComplete() const { return complete_; }
  float Duration() const { return duration_; }
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  float Delay() const { return delay_; }
  Ease ease() const { return ease_; }
  float timeScale() const { return time_scale_; }
  bool IsFrom(const void* identity) const { return target_.Identity() == identity; }

  // The tween phase: advances by the frame's time (scaled or unscaled per SetUpdate) times
  // `globalScale` times the tween's own scale.
  void Advance(float scaledDt, float unscaledDt, float globalScale);
  int createdFrame() const { return created_frame_; }

 private:
  bool TargetAlive() const;
  Values Read() const;
  void Write(const Values& v);
  void Startup();
  void Apply();
  void FinishLast();
  void Fire(const Callback& cb);
  int Width() const;

  Kind kind_;
  qz::engine::Handle<qz::engine::Component> target_;
  Values end_setting_;
  Values start_{};
  Values end_{};
  float duration_;
  float delay_ = 0.0f;
  float delay_left_ = 0.0f;
  Ease ease_;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  RotateMode rotate_mode_ = RotateMode::Fast;
  bool auto_kill_ = true;
  bool relative_ = false;
  bool unscaled_ = false;
  float time_scale_ = 1.0f;
  Callback on_complete_, on_step_complete_, on_kill_;

  bool alive_ = true;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool started_ = false;
  int loop_ = 0;         // index of the loop being played
  float position_ = 0.0f;  // seconds into that loop
  int created_frame_;
};

}  // namespace DG::Tweening
