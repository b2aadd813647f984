// Tests of the interface components as scripts use them: a VM with the engine's and the
// interface components' bindings, the component classes registered by name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine_classes.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "engine/ui/ui_classes.h"
#include "ui/ui_components.h"
#include "ui/ui_lua.h"

namespace qz::ui::testing {

class UiScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::engine::Engine::Reset();
    qz::engine::RegisterEngineClasses();
    qz::engine::RegisterAssetClasses();
    qz::engine::RegisterEngineUiClasses();
    RegisterUiComponents();
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
    qz::lua::Bindings::Add(&RegisterUiLua);
    vm = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm->Close();
    qz::engine::Engine::Reset();
  }
  void Run(const std::string& code) { vm->DoString(code); }
  template <class R>
  R Eval(const std::string& expr) {
    vm->DoString("__result = " + expr);
    return vm->Globals().Get<R>("__result");
  }
  // The message of the error `code` raises ("" when it raises none).
  std::string ErrorOf(const std::string& code) {
    vm->DoString("local ok, e = pcall(function() " + code + " end); __error = ok and '' or tostring(e)");
    return vm->Globals().Get<std::string>("__error");
  }
  std::shared_ptr<qz::lua::Vm> vm;
  qz::engine::LogCapture capture;
};

}  // namespace qz::ui::testing
