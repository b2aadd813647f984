// Shared fixture of the bridge and holder tests: the script host fixture plus the component
// classes that scripts and scene files name, and the host's VM at hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/vm.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine_classes.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_components.h"
#include "script_host/script_host_test_support.h"

namespace LuaUsage::testing {

// The messages of the exception entries that reached the log (the host's crash-report component
// adds report lines of its own).
inline std::vector<std::string> Exceptions(const qz::engine::LogCapture& cap) {
  std::vector<std::string> out;
  for (const auto& e : cap.Entries()) {
    if (e.type == qz::engine::LogType::Exception) out.push_back(e.message);
  }
  return out;
}

class BridgeTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    qz::engine::RegisterEngineClasses();
    qz::engine::RegisterAssetClasses();
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    RegisterScriptHostComponents();
    vm_ = LuaEnvManager::Instance()->LuaEnv();
  }
  // The VM is closed at the end: a script-held handler whose receive function is a script function
  // of the same VM keeps that VM alive (a cycle only closing breaks).
  void TearDown() override {
    std::shared_ptr<qz::lua::Vm> vm = std::move(vm_);
    ScriptHostTest::TearDown();
    if (vm) vm->Close();
  }

  void Run(const std::string& code) { vm_->DoString(code); }
  template <class T>
  T Get(const std::string& path) {
    auto v = vm_->Global(path);
    if (!v) throw std::runtime_error("no global " + path);
    return v->As<T>();
  }
  static void Frame(float dt = 0.02f) { qz::engine::Engine::Get().Step(dt); }

  std::shared_ptr<qz::lua::Vm> vm_;
};

}  // namespace LuaUsage::testing
