// Frame phases that libraries above the engine hook into, so the engine never depends on them.
//
//   PhaseHook tweens = Engine::Get().AddPhaseHook(FramePhase::AfterUpdate, [] { Tweens::Tick(); });
//
// Where each phase runs inside Engine::Step is listed in engine.h. Within a phase, hooks run by
// `order` (lower first), then in the order they were added. The Input phase is split by the
// engine's own input: hooks of a negative order run before the engine applies the queued input
// events (feeders of input), the others after it (readers such as an event system).
//
// A hook added while its phase runs first runs in the next frame; a hook removed while its phase
// runs does not run if it has not run yet. Every hook runs behind the frame's barrier (an escaping
// exception is logged and the frame goes on). Hooks stay across Engine::Reset: a hook lives as long
// as its PhaseHook token. Tokens are made, moved and destroyed on the main thread.
#pragma once

#include <cstdint>

namespace qz::engine {

enum class FramePhase {
  Input,        // after messages, before pending starts
  AfterUpdate,  // after updates, coroutine resumes and due invocations, before late updates
  Canvas,       // after late updates
  Gui,          // after the canvas phase
  EndOfFrame,   // after end-of-frame waits, before deferred destructions
};

// Removes its hook when destroyed (or on Remove). Move-only; an empty token does nothing.
class [[nodiscard]] PhaseHook {
 public:
  PhaseHook() = default;
  PhaseHook(PhaseHook&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  PhaseHook& operator=(PhaseHook&& other) noexcept;
  PhaseHook(const PhaseHook&) = delete;
  PhaseHook& operator=(const PhaseHook&) = delete;
  ~PhaseHook() { Remove(); }

  void Remove() noexcept;
  explicit operator bool() const noexcept { return id_ != 0; }

 private:
  friend class Engine;
  explicit PhaseHook(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

}  // namespace qz::engine
