// SkeletonRuntime: what the two skeleton components share: their skeleton data, the animation
// state made from it, and the time scale of their updates.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/assets/skeleton_data.h"
#include "engine/skeleton/animation_state.h"

namespace Spine::Unity {

class SkeletonRuntime {
 public:
  SkeletonRuntime() = default;
  SkeletonRuntime(const SkeletonRuntime&) = delete;
  SkeletonRuntime& operator=(const SkeletonRuntime&) = delete;
  ~SkeletonRuntime() { Dispose(); }

  const std::shared_ptr<qz::engine::SkeletonData>& skeletonDataAsset() const { return data_; }
  // Takes effect at the next Initialize.
  void SetSkeletonDataAsset(std::shared_ptr<qz::engine::SkeletonData> data) { data_ = std::move(data); }

  // Null until initialised with data.
  const std::shared_ptr<AnimationState>& state() const { return state_; }
  // Makes the animation state from the data: a new one when there is none, when `overwrite`, or
  // when the data changed since; without data there is no state. A replaced state is disposed.
  void Initialize(bool overwrite);
  bool IsValid() const { return state_ != nullptr; }

  // Multiplies every update's time step; negative or non-finite is refused.
  float timeScale() const { return time_scale_; }
  void SetTimeScale(float scale);

  // Advances the state by deltaTime x timeScale (nothing without a state).
  void Update(float deltaTime);
  void Dispose();

 private:
  std::shared_ptr<qz::engine::SkeletonData> data_;
  std::shared_ptr<AnimationState> state_;
  float time_scale_ = 1.0f;
};

}  // namespace Spine::Unity
