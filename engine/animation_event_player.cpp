/*
 * Plays a clip of events by moving a clock and a cursor together. Rewind sorts indices into
 * order_, Update advances clip_time_, and FireUpTo sends events from next_ on until one lies
 * beyond the given time. Events added to the list later stay out of order_ until the next Rewind.
 */
#include "engine/animation_event_player.h"

#include <algorithm>
#include <numeric>

#include "engine/component_registry.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace qz::engine {

namespace {
constexpr int kMaxTurnsPerFrame = 64;
}

void AnimationEventPlayer::Start() { Rewind(); }

void AnimationEventPlayer::Rewind() {
  order_.resize(events.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  std::stable_sort(order_.begin(), order_.end(),
                   [this](std::size_t a, std::size_t b) { return events[a].time < events[b].time; });
  next_ = 0;
  clip_time_ = 0.0f;
  playing_ = true;
}

float AnimationEventPlayer::ClipLength() const {
  if (length > 0.0f) return length;
  float latest = 0.0f;
  for (const AnimationEvent& e : events) latest = std::max(latest, e.time);
  return latest;
}

void AnimationEventPlayer::FireUpTo(float until, bool inclusiveEnd) {
  while (next_ < order_.size()) {
    const std::size_t i = order_[next_];
    if (i >= events.size()) {  // the list was shortened while playing
      ++next_;
      continue;
    }
    const float t = events[i].time;
    if (inclusiveEnd ? t > until : t >= until) break;
    ++next_;  // before the call: an error does not fire the same event again
    const AnimationEvent e = events[i];  // a receiver may change the list
    if (auto owner = gameObject()) SendAnimationEvent(*owner, e);
  }
}

void AnimationEventPlayer::Update() {
  if (!playing_) return;
  const float clipLength = ClipLength();
  float target = clip_time_ + Time::deltaTime() * speed;
  // With length 0, subtracting a turn would make no progress, so such a loop takes the path below
  // and plays once.
  if (loop && clipLength > 0.0f) {
    int turns = 0;
    // With length 1 and target 2.5, two turns fire in full and 0.5 is left for the call after the
    // loop.
    while (target >= clipLength && turns < kMaxTurnsPerFrame) {
      FireUpTo(clipLength, true);
      next_ = 0;
      target -= clipLength;
      clip_time_ = 0.0f;
      ++turns;
    }
    if (target >= clipLength) target = 0.0f;  // turns beyond the cap are skipped
    clip_time_ = target;
    FireUpTo(target, true);
    return;
  }
  // Stored before firing, so a receiver's exception does not lose the time gained; next_ marks
  // where the next update resumes.
  clip_time_ = std::min(target, clipLength);
  FireUpTo(target, true);
  if (target >= clipLength && next_ >= order_.size()) playing_ = false;
}

void AnimationEventPlayer::RegisterComponent() {
  RegisterAnimationEventRecord();
  ComponentRegistry::Register<AnimationEventPlayer>("AnimationEventPlayer")
      .Field("events", &AnimationEventPlayer::events)
      .Field("length", &AnimationEventPlayer::length)
      .Field("loop", &AnimationEventPlayer::loop)
      .Field("speed", &AnimationEventPlayer::speed);
}

}  // namespace qz::engine
