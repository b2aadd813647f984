// SkeletonGraphic: a skeleton drawn in the interface. It is a graphic (its rectangle in its
// colour, so it takes part in draw order and fades like any other) that plays its skeleton data's
// animations through its animation state.
//
// The state is made from `skeletonDataAsset` when the component wakes (or by Initialize); without
// data there is none. Each frame's update advances it by the scaled frame time x timeScale, unless
// `freeze` is set: a frozen graphic ignores updates, the per-frame one and Update(dt) alike (its
// state still takes SetAnimation and the other calls). Destroying the component disposes the state.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/skeleton/skeleton_runtime.h"
#include "engine/ui/graphic.h"

namespace Spine::Unity {

class SkeletonGraphic : public qz::engine::MaskableGraphic {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Update(float deltaTime);
  void Initialize(bool overwrite) { runtime_.Initialize(overwrite); }
  bool IsValid() const { return runtime_.IsValid(); }

  const std::shared_ptr<qz::engine::SkeletonData>& skeletonDataAsset() const { return runtime_.skeletonDataAsset(); }
  void SetSkeletonDataAsset(std::shared_ptr<qz::engine::SkeletonData> data) { runtime_.SetSkeletonDataAsset(std::move(data)); }
  const std::shared_ptr<AnimationState>& animationState() const { return runtime_.state(); }

  bool freeze() const { return freeze_; }
  void SetFreeze(bool on) { freeze_ = on; }
  float timeScale() const { return runtime_.timeScale(); }
  void SetTimeScale(float scale) { runtime_.SetTimeScale(scale); }

 private:
  SkeletonRuntime runtime_;
  bool freeze_ = false;
};

}  // namespace Spine::Unity
