// Test helpers for the thread facade: a clean engine and facade per test, and frame driving until
// a condition holds (with a generous real-time deadline).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/loom.h"

namespace QZPlat::testing {

class LoomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::engine::Engine::Reset();
    Loom::ResetForTests();
  }
  void TearDown() override {
    Loom::ResetForTests();
    qz::engine::Engine::Reset();
  }

  // Steps frames of `dt` until `done` holds; false after 10 s of real time.
  static bool StepUntil(const std::function<bool()>& done, float dt = 0.01f) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      qz::engine::Engine::Get().Step(dt);
    }
    return true;
  }

  qz::engine::LogCapture log_;
};

}  // namespace QZPlat::testing
