/*
 * Keeps at most one animation state, replacing or dropping it through Dispose.
 */
#include "engine/skeleton/skeleton_runtime.h"

#include <cmath>
#include <stdexcept>

namespace Spine::Unity {

void SkeletonRuntime::Initialize(bool overwrite) {
  // Playing tracks survive a repeated call only while the data is the same object.
  if (state_ && !overwrite && state_->data() == data_) return;
  Dispose();
  if (data_) state_ = std::make_shared<AnimationState>(data_);
}

void SkeletonRuntime::SetTimeScale(float scale) {
  // NaN < 0 is false, so finiteness needs its own test.
  if (!std::isfinite(scale) || scale < 0) throw std::invalid_argument("timeScale must be a finite number >= 0");
  time_scale_ = scale;
}

void SkeletonRuntime::Update(float deltaTime) {
  if (state_) state_->Update(deltaTime * time_scale_);
}

void SkeletonRuntime::Dispose() {
  // Others may still hold the shared state, so it is disposed and not just released.
  if (state_) state_->Dispose();
  state_.reset();
}

}  // namespace Spine::Unity
