// Tools::QZSimpleTask: runs one resumable per-frame task on a scene object of its own
// ("SimpleTask", not kept across scene loads), calls the finishing callback when the task has
// ended, and destroys its object 3 seconds (engine time) later. A scene change that destroys the
// object first means the callback never runs.
//
// Threads: main thread.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "foundation/call_back.h"

namespace Tools {

class QZSimpleTask : public qz::engine::Component {
 public:
  static constexpr float kRemoveDelay = 3.0f;

  // Creates the "SimpleTask" object with a QZSimpleTask holding `task` and `finished`, and starts
  // the work.
  static void StartTask(std::shared_ptr<qz::engine::Routine> task, CallBack finished);

  // Starts the work again with the stored task.
  void StartWork();

  const std::shared_ptr<qz::engine::Routine>& Task() const { return Task_; }
  void SetTask(std::shared_ptr<qz::engine::Routine> task) { Task_ = std::move(task); }

  CallBack FinishedCallback;

 private:
  std::shared_ptr<qz::engine::Routine> Task_;
};

}  // namespace Tools
