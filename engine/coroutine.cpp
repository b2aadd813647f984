/*
 * Adapts a plain step function to the Routine interface and lets a weak coroutine handle tell
 * whether its coroutine still runs.
 */
#include "engine/coroutine.h"

#include "engine/engine_state.h"

namespace qz::engine {
namespace {

class StepRoutine final : public Routine {
 public:
  explicit StepRoutine(std::function<Yield()> step) : step_(std::move(step)) {}
  Yield Resume() override { return step_ ? step_() : Yield::Done(); }

 private:
  std::function<Yield()> step_;
};

}  // namespace

bool Coroutine::running() const {
  auto s = state_.lock();
  // An expired or never assigned state counts as ended.
  return s && !s->finished;
}

std::shared_ptr<Routine> MakeRoutine(std::function<Yield()> step) { return std::make_shared<StepRoutine>(std::move(step)); }

}  // namespace qz::engine
