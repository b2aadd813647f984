/*
 * Forwards wake, frame and destroy to the runtime; Awake keeps a state already made from the same
 * data.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/time.h"

namespace Spine::Unity {

void SkeletonAnimation::Awake() { runtime_.Initialize(false); }

void SkeletonAnimation::Update() { Update(qz::engine::Time::deltaTime()); }

void SkeletonAnimation::OnDestroy() { runtime_.Dispose(); }

}  // namespace Spine::Unity
