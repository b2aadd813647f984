// Test fixture of the tween runtime: a fresh engine and runtime, frames of a quarter second.
#pragma once

#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/tween/dotween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_classes.h"

namespace DG::Tweening {

// Fixture for tests that drive the runtime from C++. Time moves only when a test calls Frame.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::engine::Engine::Reset();
    qz::engine::RegisterEngineClasses();
    qz::engine::RegisterAssetClasses();
    qz::engine::RegisterEngineUiClasses();
    // The runtime's static settings outlast a test, so they are cleared on both sides of it.
    DOTween::ResetForTests();
  }
  void TearDown() override {
    DOTween::ResetForTests();
    // A test may leave the engine's time scale at 0, which would freeze scaled tweens in the tests
    // after it.
    qz::engine::Time::SetTimeScale(1.0f);
    qz::engine::Engine::Reset();
  }
  static void Frame(float dt = 0.25f) { qz::engine::Engine::Get().Step(dt); }
  static qz::engine::Transform& NewTransform(const char* name = "Box") {
    return qz::engine::Engine::Get().CreateObject(name)->transform();
  }
};

}  // namespace DG::Tweening
