/*
 * Moves playback forward on numbered tracks and reports what happened through a queue of events.
 * SetCurrent puts a new entry in place; time flows from Update through AdvanceTrack and
 * QueueTimeline to QueueKeys, and all of them report by appending to queue_. Listeners run only in
 * Drain, called once the tracks are in their new state, so they may call back in without
 * disturbing a loop over tracks_.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Spine {

namespace {

// Loops one update of one entry passes through (their events and ends); a longer step skips the rest.
constexpr double kMaxCompletesPerUpdate = 64;
// Queued entries one update runs through on one track (a chain of zero-length entries).
constexpr int kMaxTakeOversPerUpdate = 1024;

void CheckStep(float v, const char* what) {
  if (!std::isfinite(v) || v < 0) throw std::invalid_argument(std::string(what) + " must be a finite number >= 0");
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const qz::engine::SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("AnimationState needs skeleton data");
  for (const std::string& name : data_->animationNames()) {
    auto a = std::make_shared<Animation>(Animation{name, data_->Duration(name).value_or(0.0f), {}});
    for (const auto& k : data_->Events(name)) {
      // One EventData per key, shared by all the events that key later queues.
      a->events.push_back({k.time, std::make_shared<EventData>(EventData{k.name, k.intValue, k.floatValue, k.stringValue})});
    }
    animations_.push_back(std::move(a));
  }
}

std::shared_ptr<Animation> AnimationState::Find(const std::string& name) const {
  for (const auto& a : animations_) {
    if (a->Name == name) return a;
  }
  throw std::invalid_argument("Animation not found: " + name);
}

// May grow tracks_, which can move its elements, so callers take a slot number and index again.
// They look the name up first, so an unknown animation doesn't add a track.
std::size_t AnimationState::TrackSlot(int trackIndex) {
  if (trackIndex < 0 || trackIndex >= kMaxTracks) {
    throw std::out_of_range("trackIndex " + std::to_string(trackIndex) + " is outside 0.." + std::to_string(kMaxTracks - 1));
  }
  const auto slot = static_cast<std::size_t>(trackIndex);
  if (slot >= tracks_.size()) tracks_.resize(slot + 1);
  return slot;
}

void AnimationState::SetTimeScale(float scale) {
  CheckStep(scale, "AnimationState.TimeScale");
  time_scale_ = scale;
}

// Unlinks the list one entry at a time, so a long chain isn't destroyed by nested destructors, and
// queues no events.
void AnimationState::DropQueued(TrackEntry& entry) {
  std::shared_ptr<TrackEntry> next = std::move(entry.next_);
  while (next) {
    next->DropListeners();
    next = std::move(next->next_);
  }
}

void AnimationState::SetCurrent(std::size_t slot, std::shared_ptr<TrackEntry> entry) {
  std::shared_ptr<TrackEntry> old = std::move(tracks_[slot]);
  tracks_[slot] = entry;
  if (old) {
    Queue(EventKind::Interrupt, old);
    Queue(EventKind::End, old);
  }
  Queue(EventKind::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
  auto animation = Find(animationName);
  const std::size_t slot = TrackSlot(trackIndex);
  if (tracks_[slot]) DropQueued(*tracks_[slot]);
  auto entry = std::make_shared<TrackEntry>(std::move(animation), trackIndex, loop);
  SetCurrent(slot, entry);
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, const std::string& animationName, bool loop,
                                                         float delay) {
  if (!std::isfinite(delay)) throw std::invalid_argument("AddAnimation: the delay must be finite");
  auto animation = Find(animationName);
  const std::size_t slot = TrackSlot(trackIndex);
  auto entry = std::make_shared<TrackEntry>(std::move(animation), trackIndex, loop);
  if (!tracks_[slot]) {
    entry->delay_ = std::max(delay, 0.0f);
    SetCurrent(slot, entry);
    Drain();
    return entry;
  }
  TrackEntry* last = tracks_[slot].get();
  while (last->next_) last = last->next_.get();
  // Turns a relative delay into a time on the previous entry's own clock, which AdvanceTrack
  // compares with. A loop of 2 seconds at track time 5 ends at 2 * (1 + floor(2.5)) = 6, so a
  // delay of -0.5 becomes 5.5.
  if (delay <= 0) {
    const float d = last->animation_->Duration;
    float end;
    if (d <= 0) {
      end = last->track_time_;
    } else if (last->loop_) {
      end = d * (1.0f + std::floor(last->track_time_ / d));
    } else {
      end = std::max(d, last->track_time_);
    }
    delay = std::max(delay + end, 0.0f);
  }
  entry->delay_ = delay;
  last->next_ = entry;
  return entry;
}

void AnimationState::ClearTrack(int trackIndex) {
  if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return;
  auto& current = tracks_[static_cast<std::size_t>(trackIndex)];
  if (current) {
    DropQueued(*current);
    Queue(EventKind::End, current);
    current.reset();
  }
  Drain();
}

void AnimationState::ClearTracks() {
  for (auto& current : tracks_) {
    if (!current) continue;
    DropQueued(*current);
    Queue(EventKind::End, current);
    current.reset();
  }
  tracks_.clear();
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(trackIndex)];
}

void AnimationState::QueueKeys(const std::shared_ptr<TrackEntry>& entry, float a, float b, bool fromStart) {
  for (const Animation::Key& k : entry->animation_->events) {
    // Stopping at the first later key relies on the events being in time order.
    if (k.time > b) break;
    // A key exactly at a was queued by the step that ended there, unless this pass begins at a.
    if (k.time < a || (k.time == a && !fromStart)) continue;
    auto e = std::make_shared<Spine::Event>(Spine::Event{k.data, k.time, k.data->Int, k.data->Float, k.data->String});
    queue_.push_back({EventKind::Event, entry, std::move(e)});
  }
}

void AnimationState::QueueTimeline(const std::shared_ptr<TrackEntry>& entry, float from, float to) {
  const float d = entry->animation_->Duration;
  const bool first = !entry->applied_;
  entry->applied_ = true;
  if (!entry->loop_) {
    if (first || from < d) QueueKeys(entry, from, std::min(to, d), first);
    if (entry->complete_count_ == 0 && to >= d) {
      ++entry->complete_count_;
      Queue(EventKind::Complete, entry);
    }
    return;
  }
  if (d <= 0) {  // a zero-length loop: one pass per update
    QueueKeys(entry, 0, 0, true);
    ++entry->complete_count_;
    Queue(EventKind::Complete, entry);
    return;
  }
  // Loop by loop: its events, then its end when the step reaches it.
  const double firstLoop = std::floor(double(from) / d);
  const double lastLoop = std::min(std::floor(double(to) / d), firstLoop + kMaxCompletesPerUpdate);
  // With d = 1, going from 0.5 to 1.5 takes (0.5, 1] and a Complete in loop 0, then [0, 0.5] in
  // loop 1. Stopping exactly at 1 still enters loop 1 with a = b = 0, so keys at 0 fire then, and
  // the next step, with fromStart false, doesn't repeat them.
  for (double loop = firstLoop; loop <= lastLoop; ++loop) {
    const double start = loop * d;
    const float a = static_cast<float>(std::max(0.0, from - start));
    const float b = static_cast<float>(std::min(double(d), to - start));
    if (b >= 0) QueueKeys(entry, a, b, first || loop > firstLoop);
    if (start + d <= to && start + d > from) {
      ++entry->complete_count_;
      Queue(EventKind::Complete, entry);
    }
  }
}

void AnimationState::AdvanceTrack(std::size_t slot, float delta) {
  std::shared_ptr<TrackEntry> current = tracks_[slot];
  if (!current) return;
  float remaining = delta;
  // This wait is counted before the entry's own time scale applies, and keys at 0 hold back until
  // it is over.
  if (current->delay_ > 0) {
    if (remaining < current->delay_) {
      current->delay_ -= remaining;
      return;
    }
    remaining -= current->delay_;
    current->delay_ = 0;
  }
  for (int takeOvers = 0;; ++takeOvers) {
    const float from = current->track_time_;
    const float to = from + remaining * current->time_scale_;
    std::shared_ptr<TrackEntry> next = current->next_;
    const bool takeOver = next && to >= next->delay_ && takeOvers < kMaxTakeOversPerUpdate;
    // The delay may already lie behind from when the entry was queued late; the time then stays at
    // from instead of going back.
    const float playedTo = takeOver ? std::max(from, next->delay_) : to;
    QueueTimeline(current, from, playedTo);
    current->track_time_ = playedTo;
    if (!takeOver) return;
    // The unused part is track time, so dividing by the old entry's scale gives step time again:
    // at scale 2 a step of 0.5 reaches 1.0, a take-over at 0.6 leaves 0.4, and 0.2 is passed on.
    remaining = current->time_scale_ > 0 ? (to - playedTo) / current->time_scale_ : 0.0f;
    // Left above 0, the delay would be waited out again as a start delay on the next Update.
    next->delay_ = 0;
    current->next_.reset();
    SetCurrent(slot, next);
    current = std::move(next);
  }
}

void AnimationState::Update(float delta) {
  CheckStep(delta, "AnimationState.Update: the time step");
  const float scaled = delta * time_scale_;
  for (std::size_t slot = 0; slot < tracks_.size(); ++slot) AdvanceTrack(slot, scaled);
  Drain();
}

void AnimationState::Drain() {
  // A call made from a listener leaves its events to the loop already running further up the
  // stack.
  if (draining_) return;
  draining_ = true;
  // Clears the flag on an exception too; otherwise no later Drain would deliver anything.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{draining_};
  while (!queue_.empty()) {
    Pending p = std::move(queue_.front());
    // Removed before the call, so an event whose listener throws isn't delivered twice.
    queue_.pop_front();
    switch (p.kind) {
      case EventKind::Start: p.entry->start_.Invoke(p.entry); break;
      case EventKind::Interrupt: p.entry->interrupt_.Invoke(p.entry); break;
      case EventKind::Complete: p.entry->complete_.Invoke(p.entry); break;
      case EventKind::Event: p.entry->event_.Invoke(p.entry, p.event); break;
      case EventKind::End: {
        // Let go of the listeners before the call, so a throwing one still releases them.
        TrackEntryEvent end = std::move(p.entry->end_);
        p.entry->DropListeners();
        end.Invoke(p.entry);
        break;
      }
    }
  }
}

void AnimationState::Dispose() {
  // Emptying the queue also ends a Drain in progress when a listener calls this.
  queue_.clear();
  for (auto& current : tracks_) {
    if (!current) continue;
    DropQueued(*current);
    current->DropListeners();
  }
  tracks_.clear();
}

}  // namespace Spine
