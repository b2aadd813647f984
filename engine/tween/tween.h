// Tween: what every tween of the runtime shares, whether it changes one value (Tweener), follows a
// path (PathTweener) or plays other tweens on a timeline (Sequence): delay, ease, loops, auto-kill,
// callbacks, time scales, the play state and its control.
//
// Life: made by the DOTween factories (or DOTween::Sequence), playing, and first advanced in the
// frame AFTER the one that made it (see engine/README.md "Tweens"). Each advance: the delay runs
// out first; when it ends the tween starts up (a tweener reads its start value from the target);
// then the eased progress of the current loop is rendered. Loops: `loops` repetitions (-1
// forever) of Restart (start again from the start value), Yoyo (every second loop runs back) or
// Incremental (each loop continues from where the last ended). After the last loop the tween is
// complete: OnStepComplete, then OnComplete, then (auto-kill, the default) it is killed (OnKill).
// Every loop end runs OnStepComplete.
//
// A killed tween stays a valid object but ignores every later call; IsActive() is false. Playing
// backwards runs toward the start and pauses there (not complete). Callbacks run on the main
// thread inside the tween phase or inside the call that caused them (Complete, Kill).
//
// Nested: a tween added to a sequence belongs to it. The sequence renders it at its place on the
// timeline (its delay first, then its loops; endless loops play once there); its own time scale,
// auto-kill and play state no longer count, and its delay and loops are fixed when it is added.
// Its control calls (Play, Pause, Restart, Complete, Kill...) and SetDelay / SetLoops do nothing;
// its ease and callbacks still work. Killing the sequence kills it (OnKill).
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace DG::Tweening {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- settings (chainable in scripts; ignored once killed) ---
  // Throws std::invalid_argument for a negative or non-finite delay.
  void SetDelay(float seconds);
  void SetEase(Ease ease);  // Unset: the default ease at the time of the call
  // loops: -1 forever, 0 or 1 once. Throws std::invalid_argument below -1.
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetAutoKill(bool autoKill);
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
  // Whether a sequence owns this tween.
  bool IsNested() const { return nested_; }
  float Duration() const { return duration_; }
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  float Delay() const { return delay_; }
  Ease ease() const { return ease_; }
  float timeScale() const { return time_scale_; }
  // Whether the tween changes the component of that identity (a sequence changes none itself).
  virtual bool IsFrom(const void* identity) const;

  // The tween phase: advances by the frame's time (scaled or unscaled per SetUpdate) times
  // `globalScale` times the tween's own scale.
  void Advance(float scaledDt, float unscaledDt, float globalScale);
  int createdFrame() const { return created_frame_; }

  // --- inside a sequence (used by Sequence) ---
  // The time the tween takes on a timeline: delay + duration x loops (endless loops count once).
  float NestedSpan() const;
  // Hands the tween to a sequence. Throws std::logic_error when it is killed, already nested, or
  // has already advanced on its own.
  void Nest();
  // Kills a tween of the sequence being killed (its OnKill runs).
  void KillNested();
  // Renders the tween `time` seconds into its span (below 0: before it, back at its start if it
  // had started; from 0 on it starts up and plays); crossing a loop end or the span's end going
  // forward fires OnStepComplete / OnComplete unless `silent`. A tween whose target is gone is
  // skipped.
  void GotoNested(float time, bool silent);

 protected:
  Tween(float duration, Ease ease);

  // The tween starts (after its delay): a tweener reads its start value here.
  virtual void Startup() = 0;
  // Writes the state of loop_ and position_ to the target. `silent`: a jump that fires nothing
  // (restart, rewind); only a sequence has callbacks of its own to skip.
  virtual void Apply(bool silent) = 0;
  virtual bool TargetAlive() const { return true; }
  // After the tween is marked killed, before its OnKill (a sequence kills what it holds).
  virtual void Killed() {}
  void Fire(const Callback& cb);
  // The eased progress of the current loop, mirrored on the backward loops of a yoyo.
  float EasedProgress() const;

  float duration_;
  Ease ease_;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  bool started_ = false;
  int loop_ = 0;           // index of the loop being played
  float position_ = 0.0f;  // seconds into that loop

 private:
  void FinishLast();
  // The completion callbacks (OnStepComplete first when stepToo), then the auto-kill, which also
  // happens when a callback throws (the error goes on to the caller).
  void FireCompletion(bool stepToo);
  void DoStartup();

  float delay_ = 0.0f;
  float delay_left_ = 0.0f;
  bool auto_kill_ = true;
  bool unscaled_ = false;
  float time_scale_ = 1.0f;
  Callback on_complete_, on_step_complete_, on_kill_;

  bool alive_ = true;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool advanced_ = false;  // has played on its own (then it cannot join a sequence)
  bool nested_ = false;
  int created_frame_;
};

}  // namespace DG::Tweening
