/*
 * Holds one animation's settings and listeners on a track; setters check a value before storing
 * it, so a refused one leaves the entry unchanged.
 */
#include "engine/skeleton/track_entry.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Spine {

TrackEntry::TrackEntry(std::shared_ptr<Animation> animation, int trackIndex, bool loop)
    : animation_(std::move(animation)), track_index_(trackIndex), loop_(loop) {}

void TrackEntry::SetDelay(float delay) {
  // Negative delays pass; only NaN and infinities are refused.
  if (!std::isfinite(delay)) throw std::invalid_argument("TrackEntry.Delay must be finite");
  delay_ = delay;
}

void TrackEntry::SetTrackTime(float t) {
  if (!std::isfinite(t) || t < 0) throw std::invalid_argument("TrackEntry.TrackTime must be a finite number >= 0");
  track_time_ = t;
}

void TrackEntry::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) throw std::invalid_argument("TrackEntry.TimeScale must be a finite number >= 0");
  time_scale_ = scale;
}

// Empties all five events, so functions held by the listeners are let go even if the entry itself
// lives on.
void TrackEntry::DropListeners() {
  start_.RemoveAllListeners();
  interrupt_.RemoveAllListeners();
  end_.RemoveAllListeners();
  complete_.RemoveAllListeners();
  event_.RemoveAllListeners();
}

}  // namespace Spine
