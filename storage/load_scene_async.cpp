/*
 * Runs a scene change as a coroutine that is called again each frame and keeps its progress in its
 * own fields. LoadGameScene passes the work to the main thread, where the component starts a
 * SceneTask.
 */
#include "storage/load_scene_async.h"

#include <memory>

#include "engine/scene_manager.h"
#include "engine/time.h"
#include "foundation/loom.h"

namespace {

using qz::engine::SceneLoadOperation;
using qz::engine::Time;
using qz::engine::Yield;

// Absorbs rounding in summed frame times; a clock a hair below resume_at_ would otherwise cost one
// more frame.
constexpr double kEpsilon = 1e-6;

// One scene change: a step function with its own state.
class SceneTask {
 public:
  SceneTask(std::string sceneName, LoadSceneAsync::Finished function)
      : scene_name_(std::move(sceneName)), function_(std::move(function)) {}

  Yield operator()() {
    if (!op_) {
      op_ = qz::engine::SceneManager::LoadSceneAsync(scene_name_);
      if (!op_) return Yield::Done();  // the engine logged the unknown name
      // Held back from the start, so the scene cannot activate before the final wait is over.
      op_->SetAllowSceneActivation(false);
    }
    const double now = Time::realtimeSinceStartup();
    if (now + kEpsilon < resume_at_) return Yield::NextFrame();
    // Reached only after the activation delay, since loaded_ and the new resume_at_ are set
    // together.
    if (loaded_) {
      op_->SetAllowSceneActivation(true);
      if (function_) function_();
      return Yield::Done();
    }
    if (static_cast<double>(op_->progress()) < LoadSceneAsync::kLoadedProgress) {
      resume_at_ = now + LoadSceneAsync::kPollSeconds;
    } else {
      loaded_ = true;
      resume_at_ = now + LoadSceneAsync::kActivationDelaySeconds;
    }
    return Yield::NextFrame();
  }

 private:
  std::string scene_name_;
  LoadSceneAsync::Finished function_;
  std::shared_ptr<SceneLoadOperation> op_;
  double resume_at_ = 0.0;
  bool loaded_ = false;
};

}  // namespace

void LoadSceneAsync::LoadGameScene(const std::string& sceneName, Finished function) {
  QZPlat::Loom::Init();
  // A handle, not a raw pointer, because the component may be gone when the action runs.
  auto self = qz::engine::Handle<LoadSceneAsync>::From(this);
  QZPlat::Loom::DispatchToMainThread(
      [self, sceneName, function = std::move(function)]() {
        if (LoadSceneAsync* c = self.Get()) c->StartCoroutine(SceneTask(sceneName, function));
      },
      false, true);
}
