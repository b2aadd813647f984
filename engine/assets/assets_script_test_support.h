// Tests of script-facing asset classes: a VM with the engine's and the assets' bindings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"

namespace qz::engine::testing {

// Fixture for tests that drive asset classes from script. Engine::Reset runs both before and after
// each test, and both binding sets are added before the VM is created.
class AssetsScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    qz::lua::Bindings::Add(&RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterAssetsLua);
    vm = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm->Close();
    Engine::Reset();
  }
  void Run(const std::string& code) {
    // An exception from the script becomes a non-fatal failure, so the test goes on after Run.
    try {
      vm->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  std::shared_ptr<qz::lua::Vm> vm;
  LogCapture capture;
};

}  // namespace qz::engine::testing
