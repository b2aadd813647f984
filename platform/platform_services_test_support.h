// Test fixture for the platform services: a clean engine, thread facade, kit fakes and adapter
// per test, a VM with the engine, platform-service and fake-kit bindings, and frame driving until a
// condition holds (with a generous real-time deadline; frames use the manual clock).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "foundation/loom.h"
#include "kits/kit_fakes_lua.h"
#include "platform/adjust_adapter.h"
#include "platform/platform_services_lua.h"

namespace qz::platform_testing {

class PlatformServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterPlatformServicesLua);
    qz::lua::Bindings::Add(&qz::kits::RegisterKitFakesLua);
    qz::engine::Engine::Reset();
    QZPlat::Loom::ResetForTests();
    qz::kits::ResetKitFakes();
    LuaUsage::AdjustAdapter::ResetForTests();
    vm_ = qz::lua::Vm::Create();
  }
  void TearDown() override {
    LuaUsage::AdjustAdapter::ResetForTests();
    qz::kits::ResetKitFakes();
    vm_->Close();
    QZPlat::Loom::ResetForTests();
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
  static void Frames(int n, float dt = 0.01f) {
    for (int i = 0; i < n; ++i) qz::engine::Engine::Get().Step(dt);
  }
  // Runs `code` and gives the global `result` as text.
  std::string Eval(const std::string& code) {
    vm_->DoString(code);
    auto v = vm_->Global("result");
    return v ? v->As<std::string>() : std::string("nil");
  }
  bool LuaTrue(const std::string& expr) {
    vm_->DoString("__t = (" + expr + ") and true or false");
    return vm_->Global("__t")->As<bool>();
  }

  qz::engine::LogCapture log_;
  std::shared_ptr<qz::lua::Vm> vm_;
};

}  // namespace qz::platform_testing
