/*
 * Plays one animation or a queued sequence on a skeleton's track and hands back the track entries.
 * The public overloads only forward to PlayOne and PlayMany, so both skeleton classes share one
 * flow: Activate switches the object, a missing name or state ends in Refuse, then the entries are
 * set, the callback is attached and the skeleton updates by zero. The callback has to be attached
 * before that update, because a zero-length animation completes inside it.
 */
#include "script_host/lua_extension_skeleton.h"

#include <type_traits>

#include "engine/log.h"
#include "engine/scene_object.h"

namespace LuaUsage {

namespace {

using Entry = LuaExtensionSkeleton::Entry;
using Callback = LuaExtensionSkeleton::Callback;
using Names = LuaExtensionSkeleton::Names;

// Steps shared by both forms: activation (and the graphic's freeze), and the clear when inactive.
// False when the play ends there.
template <class Skel>
bool Activate(Skel& skel, bool bActive) {
  // This runs before the callers check names and state, so a refused play still leaves the object
  // active.
  skel.gameObject()->SetActive(bActive);
  // The branch is discarded at compile time for the other class, so only the graphic has to offer
  // SetFreeze.
  if constexpr (std::is_same_v<Skel, Spine::Unity::SkeletonGraphic>) skel.SetFreeze(!bActive);
  if (bActive) return true;
  // A skeleton without its data has no state yet, hence the test.
  if (const auto& state = skel.animationState()) state->ClearTracks();
  return false;
}

void Refuse(const char* line, const Callback& callback) {
  qz::engine::Log::Error(line);
  if (callback) callback(nullptr);
}

template <class Skel>
Entry PlayOne(Skel& skel, bool bActive, const std::optional<std::string>& name, bool bLoop, const Callback& callback,
              int trackIdx) {
  if (!Activate(skel, bActive)) return nullptr;
  if (!name || name->empty()) {
    Refuse("skel.aniNames is nil", callback);
    return nullptr;
  }
  const auto state = skel.animationState();
  if (!state) {
    Refuse("skel.AnimationState is nil", callback);
    return nullptr;
  }
  // An unknown name throws here, after the object was activated but before the callback is
  // attached.
  Entry entry = state->SetAnimation(trackIdx, *name, bLoop);
  // A looping entry raises Complete on every pass, so only a single play gets the listener.
  if (!bLoop && callback && entry) entry->Complete().AddListener(callback);
  skel.Update(0);
  return entry;
}

template <class Skel>
std::optional<std::vector<Entry>> PlayMany(Skel& skel, bool bActive, const std::optional<Names>& names, bool bLoop,
                                           const Callback& callback, int trackIdx) {
  if (!Activate(skel, bActive)) return std::nullopt;
  if (!names || names->empty()) {
    Refuse("skel.aniNames is nil", callback);
    return std::nullopt;
  }
  const auto state = skel.animationState();
  if (!state) {
    Refuse("skel.AnimationState is nil", callback);
    return std::nullopt;
  }
  const std::size_t n = names->size();
  std::vector<Entry> entries(n);
  if (n == 1) {
    // A single name takes bLoop directly, since the sequence below starts its first entry with
    // looping off.
    entries[0] = state->SetAnimation(trackIdx, names->front().value_or(""), bLoop);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      const std::string name = (*names)[i].value_or("");
      // Logging does not stop the sequence. With {"deal", "", "idle"}, deal is already on the
      // track when the runtime throws for the empty name.
      if (name.empty()) qz::engine::Log::Error("aniname is  nil  ");
      // With three names and bLoop set, the loop flags are false, false, true. A delay of 0 queues
      // an entry for the end of the one before it: after deal (0.5 s) and idle (1 s) the delays
      // become 0.5 and 1.0.
      entries[i] = i == 0 ? state->SetAnimation(trackIdx, name, false)
                          : state->AddAnimation(trackIdx, name, bLoop && i == n - 1, 0);
    }
  }
  // The empty list was refused above, so back() has an element.
  if (!bLoop && callback && entries.back()) entries.back()->Complete().AddListener(callback);
  skel.Update(0);
  return entries;
}

}  // namespace

// The templates are private to this file, so another skeleton class would need its own overloads
// here and in the header.
Entry LuaExtensionSkeleton::PlayAnimation(Spine::Unity::SkeletonGraphic& skel, bool bActive,
                                          const std::optional<std::string>& aniNames, bool bLoop,
                                          const Callback& callback, int trackIdx) {
  return PlayOne(skel, bActive, aniNames, bLoop, callback, trackIdx);
}

Entry LuaExtensionSkeleton::PlayAnimation(Spine::Unity::SkeletonAnimation& skel, bool bActive,
                                          const std::optional<std::string>& aniNames, bool bLoop,
                                          const Callback& callback, int trackIdx) {
  return PlayOne(skel, bActive, aniNames, bLoop, callback, trackIdx);
}

std::optional<std::vector<Entry>> LuaExtensionSkeleton::PlayAnimations(Spine::Unity::SkeletonGraphic& skel,
                                                                       bool bActive,
                                                                       const std::optional<Names>& aniNames,
                                                                       bool bLoop, const Callback& callback,
                                                                       int trackIdx) {
  return PlayMany(skel, bActive, aniNames, bLoop, callback, trackIdx);
}

std::optional<std::vector<Entry>> LuaExtensionSkeleton::PlayAnimations(Spine::Unity::SkeletonAnimation& skel,
                                                                       bool bActive,
                                                                       const std::optional<Names>& aniNames,
                                                                       bool bLoop, const Callback& callback,
                                                                       int trackIdx) {
  return PlayMany(skel, bActive, aniNames, bLoop, callback, trackIdx);
}

}  // namespace LuaUsage
