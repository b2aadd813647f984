// LuaExtensionSkeleton: the play shortcuts of LuaExtension for the skeleton graphic (interface)
// and the skeleton animation (scene): play one animation, or a sequence on one track, and hear
// when it completes.
//
// PlayAnimation(skeleton, bActive, aniNames, bLoop, callback, trackIdx):
//   1. the skeleton's object is set active by bActive (the graphic also freezes when inactive);
//   2. bActive false: the tracks are cleared, null is returned, the callback is not called;
//   3. no or an empty name: "skel.aniNames is nil" goes to the error log, the callback gets null
//      (when given) and null is returned; no animation state: likewise with
//      "skel.AnimationState is nil";
//   4. the name is set on the track (replacing what it plays); a non-looping entry calls the
//      callback with itself when it completes (a looping one never calls it);
//   5. the skeleton updates once by 0, so the first frame shows at once (and a zero-length
//      animation completes, with its callback, before the call returns); the entry is returned.
// PlayAnimations: the same with a sequence: one name plays with bLoop; of several, the first plays
// once and each later one is queued after the one before it, only the last looping (when bLoop);
// an absent or empty name among several logs "aniname is  nil  " and is still handed on. The
// callback follows the last entry. It returns the entries, or null as above.
//
// A name the skeleton does not have raises the runtime's error (std::invalid_argument).
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/track_entry.h"

namespace LuaUsage {

class LuaExtensionSkeleton {
 public:
  using Entry = std::shared_ptr<Spine::TrackEntry>;
  using Callback = std::function<void(Entry)>;
  using Names = std::vector<std::optional<std::string>>;

  static Entry PlayAnimation(Spine::Unity::SkeletonGraphic& skel, bool bActive, const std::optional<std::string>& aniNames,
                             bool bLoop, const Callback& callback, int trackIdx);
  static Entry PlayAnimation(Spine::Unity::SkeletonAnimation& skel, bool bActive,
                             const std::optional<std::string>& aniNames, bool bLoop, const Callback& callback,
                             int trackIdx);
  static std::optional<std::vector<Entry>> PlayAnimations(Spine::Unity::SkeletonGraphic& skel, bool bActive,
                                                          const std::optional<Names>& aniNames, bool bLoop,
                                                          const Callback& callback, int trackIdx);
  static std::optional<std::vector<Entry>> PlayAnimations(Spine::Unity::SkeletonAnimation& skel, bool bActive,
                                                          const std::optional<Names>& aniNames, bool bLoop,
                                                          const Callback& callback, int trackIdx);
};

}  // namespace LuaUsage
