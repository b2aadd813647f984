// What the storage script tests share: a temporary persistent-data folder (global TMP in the
// script), one VM, and Run, which turns a script error into a test failure with its message.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "binding/vm.h"
#include "engine/application.h"
#include "engine/temp_folder_test_support.h"

namespace Tools::testing {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::engine::Application::SetPersistentDataPath(dir_.string());
    vm_ = qz::lua::Vm::Create();
    vm_->SetGlobal("TMP", dir_.string());
  }
  void TearDown() override { vm_->Close(); }
  void Run(const char* code) {
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }

  qz::engine::TestFolder folder_{"qzlua-"};
  const std::filesystem::path dir_ = folder_.path();
  std::shared_ptr<qz::lua::Vm> vm_;
};

}  // namespace Tools::testing
