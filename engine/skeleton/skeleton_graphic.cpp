/*
 * Puts the freeze check in front of the shared runtime: both updates end in Update(float), so one
 * test there stops them.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include "engine/time.h"

namespace Spine::Unity {

void SkeletonGraphic::Awake() {
  // The base class wakes first, then the state is made.
  MaskableGraphic::Awake();
  runtime_.Initialize(false);
}

void SkeletonGraphic::Update() { Update(qz::engine::Time::deltaTime()); }

void SkeletonGraphic::Update(float deltaTime) {
  if (freeze_) return;
  runtime_.Update(deltaTime);
}

void SkeletonGraphic::OnDestroy() { runtime_.Dispose(); }

}  // namespace Spine::Unity
