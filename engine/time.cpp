/*
 * Holds one process-wide set of atomics that the frame driver writes and the Time getters read.
 * AdvanceFrame turns a frame's dt into the scaled and unscaled totals. Real time comes from one of
 * two sources, the summed frames or the steady clock, and UseSteadyRealClock carries the value
 * across on a switch. Each getter returns one value, so two reads on another thread can fall in
 * different frames.
 */
#include "engine/time.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/time_control.h"

namespace qz::engine {
namespace {

// Written only on the main thread, read anywhere: plain atomics, no lock.
struct Clock {
  std::atomic<double> time{0.0};
  std::atomic<double> unscaledTime{0.0};
  std::atomic<float> deltaTime{0.0f};
  std::atomic<float> unscaledDeltaTime{0.0f};
  std::atomic<int> frameCount{0};
  std::atomic<float> timeScale{1.0f};
  std::atomic<float> fixedDeltaTime{0.02f};
  // Real time: frame-driven (the sum of the frames' unscaled dt) unless the steady clock is on,
  // then steadyBase + (now - steadyStart). The bases are stored before the mode flag (release) and
  // read after it (acquire), so a reader on another thread sees one consistent clock.
  std::atomic<double> frameReal{0.0};
  std::atomic<bool> steady{false};
  std::atomic<double> steadyBase{0.0};
  std::atomic<std::chrono::steady_clock::rep> steadyStart{0};
};

// Built on first use, so a call made during another translation unit's static initialisation still
// finds a constructed clock.
Clock& C() {
  static Clock clock;
  return clock;
}

constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

// The sum stays in double and is narrowed only on return, so short frames still count after a long
// run.
float Time::time() { return static_cast<float>(C().time.load(kRelaxed)); }
double Time::timeAsDouble() { return C().time.load(kRelaxed); }
float Time::deltaTime() { return C().deltaTime.load(kRelaxed); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime.load(kRelaxed)); }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime.load(kRelaxed); }
int Time::frameCount() { return C().frameCount.load(kRelaxed); }
float Time::timeScale() { return C().timeScale.load(kRelaxed); }

void Time::SetTimeScale(float scale) {
  // NaN passes a plain `< 0` test, so isfinite has to reject it; 0 is accepted and freezes scaled
  // time.
  if (!std::isfinite(scale) || scale < 0.0f) throw std::invalid_argument("Time.timeScale must be a finite value of 0 or more");
  C().timeScale.store(scale, kRelaxed);
}

float Time::fixedDeltaTime() { return C().fixedDeltaTime.load(kRelaxed); }

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) throw std::invalid_argument("Time.fixedDeltaTime must be above 0");
  C().fixedDeltaTime.store(seconds, kRelaxed);
}

double Time::realtimeSinceStartup() {
  using namespace std::chrono;
  Clock& c = C();
  if (!c.steady.load(std::memory_order_acquire)) return c.frameReal.load(kRelaxed);
  const auto ticks = steady_clock::now().time_since_epoch().count() - c.steadyStart.load(kRelaxed);
  return c.steadyBase.load(kRelaxed) + duration<double>(steady_clock::duration(ticks)).count();
}

namespace detail {

void AdvanceFrame(float dt) {
  Clock& c = C();
  const float scaled = dt * c.timeScale.load(kRelaxed);
  c.unscaledDeltaTime.store(dt, kRelaxed);
  c.deltaTime.store(scaled, kRelaxed);
  c.unscaledTime.store(c.unscaledTime.load(kRelaxed) + dt, kRelaxed);
  c.time.store(c.time.load(kRelaxed) + scaled, kRelaxed);
  // A separate load and store stands in for an atomic increment, which is enough only while a
  // single thread writes.
  c.frameCount.store(c.frameCount.load(kRelaxed) + 1, kRelaxed);
  if (!c.steady.load(kRelaxed)) c.frameReal.store(c.frameReal.load(kRelaxed) + dt, kRelaxed);
}

void UseSteadyRealClock(bool on) {
  Clock& c = C();
  // Switching on twice would otherwise take the base from frameReal, which stands still in steady
  // mode, and real time would jump back.
  if (c.steady.load(kRelaxed) == on) return;
  if (on) {
    c.steadyBase.store(c.frameReal.load(kRelaxed), kRelaxed);
    c.steadyStart.store(std::chrono::steady_clock::now().time_since_epoch().count(), kRelaxed);
    c.steady.store(true, std::memory_order_release);
  } else {
    // Has to come before the flag is cleared: realtimeSinceStartup still reads the steady clock
    // here.
    c.frameReal.store(Time::realtimeSinceStartup(), kRelaxed);
    c.steady.store(false, std::memory_order_release);
  }
}

void ResetTime() {
  Clock& c = C();
  c.time.store(0.0, kRelaxed);
  c.unscaledTime.store(0.0, kRelaxed);
  c.deltaTime.store(0.0f, kRelaxed);
  c.unscaledDeltaTime.store(0.0f, kRelaxed);
  c.frameCount.store(0, kRelaxed);
  c.timeScale.store(1.0f, kRelaxed);
  c.fixedDeltaTime.store(0.02f, kRelaxed);
  c.steady.store(false, std::memory_order_release);
  c.frameReal.store(0.0, kRelaxed);
}

}  // namespace detail
}  // namespace qz::engine
