// A script VM with the web bindings beside a loopback server, for tests that drive requests the way
// scripts make them. A fixture adds its routes to server_, then calls StartVm.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "engine/web/loopback_server_test_support.h"
#include "engine/web/web_lua.h"

namespace qz::engine::testing {

class WebScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  // Builds the VM once the bindings the fixture needs are added; BASE is the server's address.
  void StartVm() {
    qz::lua::Bindings::Add(&RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterWebLua);
    vm_ = qz::lua::Vm::Create();
    vm_->SetGlobal("BASE", server_.Url(""));
  }
  void TearDown() override {
    vm_->Close();
    server_.Release();
    Engine::Reset();
  }
  void Run(const std::string& code) {
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Steps frames until the Lua expression is true; false after 10 s of real time.
  bool StepUntil(const std::string& expr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      vm_->DoString("__done = (" + expr + ") and true or false");
      if (vm_->Globals().Get<bool>("__done")) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Get().Step(0.01f);
      std::this_thread::yield();
    }
  }

  LoopbackServer server_;
  std::shared_ptr<qz::lua::Vm> vm_;
  LogCapture capture_;
};

}  // namespace qz::engine::testing
