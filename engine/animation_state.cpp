/*
 * Keeps the clock of one clip: the setters refuse non-finite numbers before any field changes, and
 * Advance moves the time only while the state is enabled.
 */
#include "engine/animation_state.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace qz::engine {

namespace {
float Finite(float v, const char* what) {
  if (!std::isfinite(v)) throw std::invalid_argument(std::string("AnimationState.") + what + " must be finite");
  return v;
}
}  // namespace

// A negative or non-finite length is stored as 0, which normalizedTime answers with 0 instead of
// dividing.
AnimationState::AnimationState(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0 ? length : 0.0f), loop_(loop) {}

void AnimationState::SetSpeed(float speed) { speed_ = Finite(speed, "speed"); }
void AnimationState::SetTime(float time) { time_ = Finite(time, "time"); }

float AnimationState::normalizedTime() const { return length_ > 0 ? time_ / length_ : 0.0f; }
void AnimationState::SetNormalizedTime(float t) { time_ = Finite(t, "normalizedTime") * length_; }

void AnimationState::Advance(float dt) {
  if (!enabled_) return;
  time_ += dt * speed_;
  if (loop_) return;
  // At length 0.5 and speed 1, time 0.25 plus dt 0.25 gives 0.5, which already counts as the end.
  if (time_ >= length_ || time_ < 0) {
    enabled_ = false;
    time_ = 0.0f;
  }
}

}  // namespace qz::engine
