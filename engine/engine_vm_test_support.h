// A VM with the engine's bindings for tests of one script-facing engine class: the fixture adds its
// own bindings through StartVm and reads results and error texts as scripts see them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"

namespace qz::engine::testing {

class EngineVmTest : public ::testing::Test {
 protected:
  using Binding = void (*)(qz::lua::Registry&);

  void SetUp() override { Engine::Reset(); }
  // The engine's bindings, then the fixture's own, then the VM.
  void StartVm(std::initializer_list<Binding> extra = {}) {
    qz::lua::Bindings::Add(&RegisterEngineLua);
    for (Binding b : extra) qz::lua::Bindings::Add(b);
    vm = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm->Close();
    Engine::Reset();
  }
  template <class R>
  R Eval(const std::string& expr) {
    vm->DoString("__result = " + expr);
    return vm->Globals().Get<R>("__result");
  }
  std::string Str(const std::string& expr) { return Eval<std::string>("tostring(" + expr + ")"); }
  // The message of the error that `code` raises, `none` when it raises none.
  std::string LuaErrorOf(const std::string& code, const std::string& none) {
    try {
      vm->DoString(code);
    } catch (const qz::lua::LuaError& e) {
      return e.message();
    }
    return none;
  }

  std::shared_ptr<qz::lua::Vm> vm;
};

}  // namespace qz::engine::testing
