#include "foundation/qz_simple_task.h"

#include "engine/engine.h"

namespace Tools {

void QZSimpleTask::StartTask(std::shared_ptr<qz::engine::Routine> task, CallBack finished) {
  auto object = qz::engine::Engine::Get().CreateObject("SimpleTask");
  auto component = object->AddComponent<QZSimpleTask>();
  component->SetTask(std::move(task));
  component->FinishedCallback = std::move(finished);
  component->StartWork();
}

void QZSimpleTask::StartWork() {
  // The task runs as a coroutine of this component; its first step runs now, so a task that ends
  // at once is finished before the wait below begins.
  qz::engine::Coroutine work;
  if (Task_) work = StartCoroutine(Task_);
  bool waited = false;
  StartCoroutine([this, work, waited]() mutable {
    if (!waited && work.running()) {
      waited = true;
      return qz::engine::Yield::Wait(work);
    }
    if (FinishedCallback) FinishedCallback();
    qz::engine::Engine::Get().Destroy(gameObject(), kRemoveDelay);
    return qz::engine::Yield::Done();
  });
}

}  // namespace Tools
