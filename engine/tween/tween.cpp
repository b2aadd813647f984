/*
 * Takes a tween through its delay, start, loops, completion and kill. Two routes set loop_ and
 * position_ and then call Apply: Advance adds frame time for a tween that plays by itself, and
 * GotoNested works them out from an absolute time for one that a sequence owns. nested_ decides
 * between them and makes the control calls return early. Startup comes before the first Apply.
 * User callbacks can kill or redirect the tween while it is being advanced, so the state is read
 * again after them.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/time.h"
#include "engine/tween/dotween.h"

namespace DG::Tweening {

namespace {
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

Tween::Tween(float duration, Ease ease)
    : duration_(duration), ease_(ease), created_frame_(qz::engine::Time::frameCount()) {
  if (!Finite(duration) || duration < 0.0f) throw std::invalid_argument("tween duration must be 0 or more");
}

void Tween::SetDelay(float seconds) {
  if (!alive_ || nested_) return;
  if (!Finite(seconds) || seconds < 0.0f) throw std::invalid_argument("tween delay must be 0 or more");
  delay_ = seconds;
  // A tween that has started keeps its current run; the new delay is stored for the next Restart.
  if (!started_) delay_left_ = seconds;
}

void Tween::SetEase(Ease ease) {
  if (!alive_) return;
  if (static_cast<int>(ease) < 0 || static_cast<int>(ease) >= kEaseCount) throw std::invalid_argument("unknown ease");
  ease_ = ease == Ease::Unset ? DOTween::defaultEaseType() : ease;
}

void Tween::SetLoops(int loops, LoopType type) {
  if (!alive_ || nested_) return;
  if (loops < -1) throw std::invalid_argument("tween loops must be -1 (forever) or more");
  loops_ = loops == 0 ? 1 : loops;
  loop_type_ = type;
}

void Tween::SetAutoKill(bool autoKill) { if (alive_) auto_kill_ = autoKill; }
void Tween::SetUpdate(bool unscaledTime) { if (alive_) unscaled_ = unscaledTime; }

void Tween::SetTimeScale(float scale) {
  if (!alive_) return;
  if (!Finite(scale) || scale < 0.0f) throw std::invalid_argument("tween timeScale must be 0 or more");
  time_scale_ = scale;
}

void Tween::OnComplete(Callback cb) { if (alive_) on_complete_ = std::move(cb); }
void Tween::OnStepComplete(Callback cb) { if (alive_) on_step_complete_ = std::move(cb); }
void Tween::OnKill(Callback cb) { if (alive_) on_kill_ = std::move(cb); }

int Tween::CompletedLoops() const { return complete_ ? loops_ : loop_; }

bool Tween::IsFrom(const void*) const { return false; }

// A zero-length tween counts as at its end, which also avoids dividing by 0. The yoyo mirror comes
// before the ease, so the way back retraces the same curve: 0.25 s into a 1 s second loop
// evaluates the ease at 0.75.
float Tween::EasedProgress() const {
  float t = duration_ > 0.0f ? position_ / duration_ : 1.0f;
  if (loop_type_ == LoopType::Yoyo && loop_ % 2 == 1) t = 1.0f - t;
  return Evaluate(ease_, t);
}

void Tween::Fire(const Callback& cb) {
  if (cb) {
    Callback keep = cb;  // the callback may replace itself
    keep();
  }
}

void Tween::DoStartup() {
  started_ = true;
  Startup();
}

void Tween::FinishLast() {
  position_ = duration_;
  Apply(false);
  if (!alive_) return;
  // Set before the callbacks run, so a callback that calls Restart clears it again and the
  // auto-kill, which checks it, spares the tween.
  complete_ = true;
  playing_ = false;
  auto self = shared_from_this();  // callbacks may drop the last other reference
  FireCompletion(true);
}

void Tween::FireCompletion(bool stepToo) {
  // A failing callback leaves with its error, but the tween ends all the same: an auto-killed one
  // that stayed alive would count as running and be killed (and counted) again later.
  const auto autoKill = [this] {
    if (alive_ && auto_kill_ && complete_) Kill(false);
  };
  try {
    if (stepToo) Fire(on_step_complete_);
    if (alive_) Fire(on_complete_);
  } catch (...) {
    autoKill();
    throw;
  }
  autoKill();
}

void Tween::Advance(float scaledDt, float unscaledDt, float globalScale) {
  if (!alive_ || nested_) return;
  // Checked ahead of the play state, so a paused tween also ends when its target is gone.
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  if (!playing_) return;
  advanced_ = true;
  float dt = (unscaled_ ? unscaledDt : scaledDt) * globalScale * time_scale_;
  if (!backwards_ && delay_left_ > 0.0f) {
    delay_left_ -= dt;
    if (delay_left_ > 0.0f) return;
    // Time left over from the delay is played: 0.5 left and a frame of 0.75 give dt = 0.25.
    dt = -delay_left_;
    delay_left_ = 0.0f;
  }
  auto self = shared_from_this();
  if (!started_) DoStartup();
  if (backwards_) {
    complete_ = false;
    position_ -= dt;
    // Borrows whole loops: in loop 2 at 0.25 with duration 1, a step of 1.5 gives -1.25, then loop
    // 1 at -0.25, then loop 0 at 0.75.
    while (position_ < 0.0f) {
      if (loop_ == 0) {
        position_ = 0.0f;
        playing_ = false;
        break;
      }
      --loop_;
      position_ += duration_;
    }
    Apply(false);
    return;
  }
  position_ += dt;
  while (position_ >= duration_) {
    if (loops_ != -1 && loop_ + 1 >= loops_) {
      FinishLast();
      return;
    }
    ++loop_;
    position_ -= duration_;
    Apply(false);
    if (!alive_) return;
    Fire(on_step_complete_);
    // The callback may have killed, paused or reversed the tween; going on would count more loops
    // against that.
    if (!alive_ || !playing_ || backwards_) return;
    if (duration_ <= 0.0f) return;  // an endless zero-length tween loops once per frame
  }
  Apply(false);
}

void Tween::Play() { if (alive_ && !nested_ && !(complete_ && !backwards_)) playing_ = true; }
void Tween::Pause() { if (alive_ && !nested_) playing_ = false; }

void Tween::PlayForward() {
  if (!alive_ || nested_) return;
  backwards_ = false;
  if (!complete_) playing_ = true;
}

void Tween::PlayBackwards() {
  if (!alive_ || nested_) return;
  backwards_ = true;
  if (started_ && (loop_ > 0 || position_ > 0.0f)) playing_ = true;
}

void Tween::Restart(bool includeDelay, float changeDelayTo) {
  if (!alive_ || nested_) return;
  if (changeDelayTo >= 0.0f) SetDelay(changeDelayTo);
  delay_left_ = includeDelay ? delay_ : 0.0f;
  loop_ = 0;
  position_ = 0.0f;
  complete_ = false;
  backwards_ = false;
  playing_ = true;
  // Before the start there is no captured start value to put back.
  if (started_) Apply(true);
}

void Tween::Complete() {
  if (!alive_ || nested_ || complete_ || loops_ == -1) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  auto self = shared_from_this();
  if (!started_) DoStartup();
  delay_left_ = 0.0f;
  backwards_ = false;
  loop_ = loops_ - 1;
  position_ = duration_;
  Apply(false);
  if (!alive_) return;
  complete_ = true;
  playing_ = false;
  FireCompletion(false);
}

void Tween::Kill(bool complete) {
  if (!alive_ || nested_) return;
  auto self = shared_from_this();
  if (complete) {
    const bool keep = auto_kill_;
    auto_kill_ = false;  // the kill below is the one that reports OnKill
    Complete();
    auto_kill_ = keep;
    if (!alive_) return;
  }
  nested_ = false;
  // Marked dead before Killed and the callback run, so a Kill from inside either returns at once.
  alive_ = false;
  playing_ = false;
  Callback cb = std::move(on_kill_);
  on_complete_ = nullptr;
  on_step_complete_ = nullptr;
  Killed();
  if (cb) cb();
}

// Kill ignores nested tweens, so the flag is cleared first.
void Tween::KillNested() {
  nested_ = false;
  Kill(false);
}

float Tween::NestedSpan() const {
  const int loops = loops_ == -1 ? 1 : loops_;
  return delay_ + duration_ * static_cast<float>(loops);
}

void Tween::Nest() {
  if (!alive_) throw std::logic_error("a killed tween cannot be added to a sequence");
  if (nested_) throw std::logic_error("the tween is already in a sequence");
  if (advanced_ || started_) throw std::logic_error("a tween that has started playing cannot be added to a sequence");
  nested_ = true;
  // GotoNested works with loops_ - 1 and duration x loops, which need a real count.
  if (loops_ == -1) loops_ = 1;
}

void Tween::GotoNested(float time, bool silent) {
  if (!alive_ || !TargetAlive()) return;
  const float t = time - delay_;
  if (t < 0.0f) {
    // Before its start: a tween that already played goes back to its start value.
    if (started_ && (loop_ != 0 || position_ != 0.0f)) {
      loop_ = 0;
      position_ = 0.0f;
      complete_ = false;
      Apply(true);
    }
    return;
  }
  auto self = shared_from_this();
  if (!started_) DoStartup();
  const float whole = duration_ * static_cast<float>(loops_);
  const bool atEnd = t >= whole;
  const int oldLoop = loop_;
  const bool wasComplete = complete_;
  if (duration_ <= 0.0f || atEnd) {
    loop_ = loops_ - 1;
    position_ = duration_;
  } else {
    // With duration 1 and 3 loops, t = 2.5 gives loop 2 at 0.5, while t = 3 takes the branch
    // above: loop 2 at 1. The limits catch rounding in the division near a loop end.
    loop_ = std::min(static_cast<int>(t / duration_), loops_ - 1);
    position_ = std::min(t - duration_ * static_cast<float>(loop_), duration_);
  }
  complete_ = atEnd;
  Apply(silent);
  if (silent || !alive_) return;
  // Reports the loop ends passed going forward: from loop 0 to loop 2 is two calls; going back,
  // none. The last loop's end does not raise loop_, so it is reported below, and only if the tween
  // was not already complete.
  for (int l = oldLoop; l < loop_ && alive_; ++l) Fire(on_step_complete_);
  if (atEnd && !wasComplete && alive_) {
    Fire(on_step_complete_);
    if (alive_) Fire(on_complete_);
  }
}

}  // namespace DG::Tweening
