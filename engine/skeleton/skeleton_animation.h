// SkeletonAnimation: a skeleton in the scene (the world, not the interface) that plays its
// skeleton data's animations through its animation state.
//
// The state is made from `skeletonDataAsset` when the component wakes (or by Initialize); without
// data there is none. Each frame's update advances it by the scaled frame time x timeScale.
// Destroying the component disposes the state.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/skeleton/skeleton_runtime.h"

namespace Spine::Unity {

class SkeletonAnimation : public qz::engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Update(float deltaTime) { runtime_.Update(deltaTime); }
  void Initialize(bool overwrite) { runtime_.Initialize(overwrite); }
  bool IsValid() const { return runtime_.IsValid(); }

  const std::shared_ptr<qz::engine::SkeletonData>& skeletonDataAsset() const { return runtime_.skeletonDataAsset(); }
  void SetSkeletonDataAsset(std::shared_ptr<qz::engine::SkeletonData> data) { runtime_.SetSkeletonDataAsset(std::move(data)); }
  const std::shared_ptr<AnimationState>& animationState() const { return runtime_.state(); }

  float timeScale() const { return runtime_.timeScale(); }
  void SetTimeScale(float scale) { runtime_.SetTimeScale(scale); }

 private:
  SkeletonRuntime runtime_;
};

}  // namespace Spine::Unity
