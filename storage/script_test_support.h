// What the storage script tests share: a temporary persistent-data folder (global TMP in the
// script), one VM, and Run, which turns a script error into a test failure with its message.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "binding/vm.h"
#include "engine/application.h"

namespace Tools::testing {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qzlua-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    qz::engine::Application::SetPersistentDataPath(dir_.string());
    vm_ = qz::lua::Vm::Create();
    vm_->SetGlobal("TMP", dir_.string());
  }
  void TearDown() override {
    vm_->Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void Run(const char* code) {
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }

  std::filesystem::path dir_;
  std::shared_ptr<qz::lua::Vm> vm_;
};

}  // namespace Tools::testing
