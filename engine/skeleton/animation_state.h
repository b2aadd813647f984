// AnimationState: plays the animations of one skeleton's data on numbered tracks.
//
// Each track has at most one current entry and a queue of entries to follow it:
//   SetAnimation(track, name, loop)         replaces what the track plays (the queued entries are
//                                           dropped without events; the current one is
//                                           interrupted and ends) and starts the new entry at once;
//   AddAnimation(track, name, loop, delay)  queues an entry after the last one of the track; on an
//                                           empty track it becomes current at once and waits `delay`
//                                           seconds before its time runs. A delay <= 0 counts from
//                                           the previous entry's end (its duration, or the end of
//                                           the loop it is in), so 0 is "right after it";
//   ClearTracks() / ClearTrack(track)       the current entries end (without completing), queued
//                                           ones are dropped.
// Update(dt) advances every track by dt x TimeScale (x the entry's own time scale): an entry
// fires the events keyed in its animation as its time passes them (one keyed at 0 in its first
// update), and completes when its time reaches the animation's duration (a looping one at every
// multiple of it, its events again in every loop, at most 64 loops in one update; a zero-length
// looping entry once per update), and the next queued
// entry takes over when the current one's time reaches the next one's delay, with the rest of the
// step carried into it (so a chain of zero-length entries runs through in one Update(0)). A
// non-looping entry that completed stays current, holding its end, until something replaces it.
//
// Events (track_entry.h) are queued and delivered in order at the end of the operation that caused
// them (SetAnimation, AddAnimation, the clears and Update), on the caller's thread. A listener may
// call the state again: what that causes is delivered after the events already queued. An
// exception from a listener leaves the operation; the events not yet delivered follow at the end
// of the next operation.
//
// An unknown animation name throws std::invalid_argument ("Animation not found: walk"); a track
// outside 0..kMaxTracks-1 std::out_of_range; a negative or non-finite time step or time scale
// std::invalid_argument.
//
// Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/skeleton_data.h"
#include "engine/skeleton/track_entry.h"

namespace Spine {

class AnimationState {
 public:
  static constexpr int kMaxTracks = 1024;

  explicit AnimationState(std::shared_ptr<const qz::engine::SkeletonData> data);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& animationName, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
  void ClearTracks();
  void ClearTrack(int trackIndex);
  // The track's current entry; null for an empty track or an index never used.
  std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;

  void Update(float delta);

  float timeScale() const { return time_scale_; }
  void SetTimeScale(float scale);

  const std::shared_ptr<const qz::engine::SkeletonData>& data() const { return data_; }

  // The owner is going away: every entry drops its listeners, the tracks empty, and no event is
  // delivered any more for what was queued.
  void Dispose();

 private:
  enum class EventKind { Start, Interrupt, End, Complete, Event };
  struct Pending {
    EventKind kind;
    std::shared_ptr<TrackEntry> entry;
    std::shared_ptr<Spine::Event> event;  // for EventKind::Event
  };

  std::shared_ptr<Animation> Find(const std::string& name) const;
  std::size_t TrackSlot(int trackIndex);
  // Makes `entry` current on the track: the old current entry is interrupted and ends.
  void SetCurrent(std::size_t slot, std::shared_ptr<TrackEntry> entry);
  static void DropQueued(TrackEntry& entry);
  void AdvanceTrack(std::size_t slot, float delta);
  // The keyed events and loop ends the entry's time passes going from `from` to `to`.
  void QueueTimeline(const std::shared_ptr<TrackEntry>& entry, float from, float to);
  // The keyed events with a time in (a, b] of the animation ([a, b] when `fromStart`).
  void QueueKeys(const std::shared_ptr<TrackEntry>& entry, float a, float b, bool fromStart);
  void Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry) { queue_.push_back({kind, entry, nullptr}); }
  void Drain();

  std::shared_ptr<const qz::engine::SkeletonData> data_;
  std::vector<std::shared_ptr<Animation>> animations_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::deque<Pending> queue_;
  bool draining_ = false;
  float time_scale_ = 1.0f;
};

}  // namespace Spine
