// Engine internals: the writer side of Time (used by Engine::Step and Engine::Reset, main thread).
#pragma once

namespace qz::engine::detail {

// Starts a frame of `dt` unscaled seconds: frame count + 1, time += dt * timeScale.
void AdvanceFrame(float dt);
// Real time from the steady clock (on) or from the frames (off, the default); either way it goes
// on from its current value.
void UseSteadyRealClock(bool on);
void ResetTime();

}  // namespace qz::engine::detail
