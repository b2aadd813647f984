// Tests of script-facing engine classes: a VM with the engine's bindings, the engine's classes
// registered, and two test components known by name and bound in Lua ("Test.Probe", a subclass
// "Test.SubProbe").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/engine_lua.h"
#include "engine/log.h"

namespace qz::engine::testing {

class Probe : public Component {
 public:
  void Awake() override { ++awakes; }
  void Start() override { ++starts; }
  void OnDestroy() override { ++*destroyed; }
  ObjectHandle _target;
  int _count = 0;
  int awakes = 0;
  int starts = 0;
  std::shared_ptr<int> destroyed = std::make_shared<int>(0);
};

class SubProbe : public Probe {};

inline void RegisterProbeLua(qz::lua::Registry& r) {
  r.Namespace("Test").Class<Probe, Component>("Probe").Field("_count", &Probe::_count).Property("awakes", [](const Probe& p) {
    return p.awakes;
  });
  r.Namespace("Test").Class<SubProbe, Probe>("SubProbe");
}

class EngineScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    RegisterEngineClasses();
    ComponentRegistry::Register<Probe>("Test.Probe").Field("_target", &Probe::_target).Field("_count", &Probe::_count);
    ComponentRegistry::Register<SubProbe>("Test.SubProbe").Inherit<Probe>();
    qz::lua::Bindings::Add(&RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterProbeLua);
    vm = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm->Close();
    Engine::Reset();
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
  Engine& engine = Engine::Get();
  std::shared_ptr<qz::lua::Vm> vm;
  LogCapture capture;
};

}  // namespace qz::engine::testing
