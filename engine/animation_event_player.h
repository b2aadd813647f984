// AnimationEventPlayer: a small clip player that fires the animation events of one clip at their
// times (the stand-in plays no curves). Scene fields: `events` (a list of AnimationEvent records,
// in any order), `length` (the clip's length in seconds; 0: the latest event's time), `loop`
// (start over at the end), `speed` (1: real pace).
//
// The clip starts when the component starts and advances by the scaled frame time in each
// update. An event fires in the update whose time span reaches its time (an event at 0 fires in
// the first update); events of one span fire in time order, and events at the same time in list
// order. A looping clip fires each event once per turn, also when a long frame spans several
// turns (capped at 64 turns per frame). An error in a receiver leaves the update; the events not
// yet fired in that span fire in the next update.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/animation_event.h"
#include "engine/component.h"

namespace qz::engine {

class AnimationEventPlayer : public Component {
 public:
  std::vector<AnimationEvent> events;
  float length = 0.0f;
  bool loop = false;
  float speed = 1.0f;

  void Start() override;
  void Update() override;

  // Back to the beginning (the events at 0 fire again in the next update).
  void Rewind();
  // Seconds into the current turn of the clip.
  float clipTime() const { return clip_time_; }
  bool isPlaying() const { return playing_; }

  static void RegisterComponent();

 private:
  float ClipLength() const;
  // Fires the events of the current turn due up to `until`.
  void FireUpTo(float until, bool inclusiveEnd);

  std::vector<std::size_t> order_;  // indices of `events` by time, then list order
  std::size_t next_ = 0;            // the next index of order_ to fire in this turn
  float clip_time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace qz::engine
