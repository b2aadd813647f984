// Start-up registration of the skeletal animation runtime.
//
// RegisterSkeletonClasses: the components "Spine.Unity.SkeletonGraphic" (the fields of
// MaskableGraphic, then skeletonDataAsset, freeze, timeScale) and "Spine.Unity.SkeletonAnimation"
// (skeletonDataAsset, timeScale) for scene files and AddComponent. Call once at start, after
// RegisterEngineUiClasses; again changes nothing.
//
// RegisterSkeletonLua (add with qz::lua::Bindings::Add after RegisterEngineUiLua), also under CS:
//   Spine.Animation            Name, Duration (read-only)
//   Spine.EventData            Name, Int, Float, String (read-only)
//   Spine.Event                Data, Time, Int, Float, String, ToString() (the name)
//   Spine.TrackEntry           Animation, TrackIndex, Loop, Delay, TrackTime, TimeScale, Next,
//                              IsComplete; events entry:Start(op, fn), Interrupt, End, Complete
//                              (op "+" adds fn, "-" removes it; fn gets the entry) and
//                              Event (fn gets the entry and the Spine.Event)
//   Spine.AnimationState       SetAnimation(track, name, loop), AddAnimation(track, name, loop,
//                              delay), ClearTracks(), ClearTrack(track), GetCurrent(track),
//                              Update(dt), TimeScale
//   Spine.Unity.SkeletonGraphic (also the global SkeletonGraphic; a MaskableGraphic)
//                              skeletonDataAsset, AnimationState, freeze, timeScale,
//                              Initialize(overwrite), Update(dt), IsValid
//   Spine.Unity.SkeletonAnimation (also the global SkeletonAnimation; a Component)
//                              skeletonDataAsset, AnimationState (and state), timeScale,
//                              Initialize(overwrite), Update(dt), IsValid
#pragma once

namespace qz::lua {
class Registry;
}

namespace Spine::Unity {

void RegisterSkeletonClasses();
void RegisterSkeletonLua(qz::lua::Registry& r);

}  // namespace Spine::Unity
