// TrackEntry: one animation played (or queued) on a track of an AnimationState.
//
// An entry learns what happens to it through four events, each called with the entry:
//   Start      it became the track's current entry;
//   Interrupt  another entry replaced it (a set animation or the next queued one);
//   End        it is no longer current (after Interrupt, or when its track was cleared);
//   Complete   it reached the end of its animation: once for a non-looping entry, at every loop
//              end for a looping one. An entry that is interrupted or cleared before its end ends
//              without completing;
//   Event      its time passed an event keyed in the animation (called with the entry and the
//              Event), once per pass: a looping entry fires them again in every loop.
// A queued entry that never became current gets no event. After End an entry drops its listeners,
// so a script callback that holds its entry does not keep it alive for ever.
//
// Main thread only (the events are called by the state that owns the entry).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/unity_event.h"

namespace Spine {

// An event keyed in an animation: its name and the values the data gives it.
struct EventData {
  std::string Name;
  int Int = 0;
  float Float = 0.0f;
  std::string String;
};

// One firing of an event: its data, the animation time it is keyed at, and its values.
struct Event {
  std::shared_ptr<EventData> Data;
  float Time = 0.0f;
  int Int = 0;
  float Float = 0.0f;
  std::string String;
};

// The animation an entry plays: its name and length in seconds and its events in time order
// (from the skeleton data).
struct Animation {
  struct Key {
    float time;
    std::shared_ptr<EventData> data;
  };
  std::string Name;
  float Duration = 0.0f;
  std::vector<Key> events;
};

class TrackEntry;
using TrackEntryEvent = qz::engine::UnityEvent<std::shared_ptr<TrackEntry>>;
using TrackEntryEventEvent = qz::engine::UnityEvent<std::shared_ptr<TrackEntry>, std::shared_ptr<Spine::Event>>;

class TrackEntry {
 public:
  TrackEntry(std::shared_ptr<Animation> animation, int trackIndex, bool loop);

  const std::shared_ptr<Animation>& animation() const { return animation_; }
  int trackIndex() const { return track_index_; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Seconds of the previous entry's time (or, first on its track, of waiting) before it starts.
  float delay() const { return delay_; }
  void SetDelay(float delay);
  // Seconds played, scaled by the state's and the entry's time scales.
  float trackTime() const { return track_time_; }
  void SetTrackTime(float t);
  // Multiplies the time this entry advances by; 0 holds it. Negative or non-finite is refused.
  float timeScale() const { return time_scale_; }
  void SetTimeScale(float scale);
  // The entry queued to play after it on the same track, null when none.
  const std::shared_ptr<TrackEntry>& next() const { return next_; }
  // True once the entry has completed at least once.
  bool isComplete() const { return complete_count_ > 0; }

  TrackEntryEvent& Start() { return start_; }
  TrackEntryEvent& Interrupt() { return interrupt_; }
  TrackEntryEvent& End() { return end_; }
  TrackEntryEvent& Complete() { return complete_; }
  TrackEntryEventEvent& Event() { return event_; }

 private:
  friend class AnimationState;
  void DropListeners();

  std::shared_ptr<Animation> animation_;
  int track_index_;
  bool loop_;
  float delay_ = 0.0f;
  float track_time_ = 0.0f;
  float time_scale_ = 1.0f;
  int complete_count_ = 0;
  bool applied_ = false;  // advanced at least once: an event keyed at 0 has fired
  std::shared_ptr<TrackEntry> next_;
  TrackEntryEvent start_, interrupt_, end_, complete_;
  TrackEntryEventEvent event_;
};

}  // namespace Spine
