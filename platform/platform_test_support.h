// Shared fixture of the platform tests: a fresh engine, thread facade, fake Android side and
// process-wide bridge, a VM with the engine, Java-bridge, platform and QZFake bindings, and a
// "PlatformTransfer" object that receives the fake's replies.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "android/android_lua.h"
#include "android/fake_android_side.h"
#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "foundation/foundation_lua.h"
#include "foundation/loom.h"
#include "kits/kit_fakes_lua.h"
#include "platform/platform_bridge_lua.h"
#include "platform/platform_crash_lua.h"
#include "platform/platform_transfer.h"

namespace LuaUsage::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterFoundationLua);
    qz::lua::Bindings::Add(&qz::android::RegisterAndroidLua);
    qz::lua::Bindings::Add(&RegisterPlatformCrashLua);
    qz::lua::Bindings::Add(&RegisterPlatformBridgeLua);
    qz::lua::Bindings::Add(&qz::android::RegisterQZFakeAndroidLua);
    qz::lua::Bindings::Add(&qz::kits::RegisterKitFakesLua);
    Reset();
    vm_ = qz::lua::Vm::Create();
  }
  void TearDown() override {
    vm_->Close();
    Reset();
  }
  static void Reset() {
    qz::engine::Engine::Reset();
    QZPlat::Loom::ResetForTests();
    qz::android::FakeAndroidSide::Instance().Reset();
    PlatformTransfer::ResetForTests();
    qz::kits::ResetKitFakes();
  }

  // The receiving object (its component wakes at once).
  void AddTransfer() { qz::engine::Engine::Get().CreateObject("PlatformTransfer")->AddComponent<PlatformTransfer>(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) qz::engine::Engine::Get().Step(0.01f);
  }

  void Run(const std::string& code) { vm_->DoString(code); }
  template <class T>
  T Get(const char* global) {
    return vm_->Global(global)->As<T>();
  }
  std::string Str(const char* global) { return Get<std::string>(global); }
  bool IsNil(const char* global) { return !vm_->Global(global) || vm_->Global(global)->IsNil(); }

  static qz::android::FakeAndroidSide& fake() { return qz::android::FakeAndroidSide::Instance(); }

  std::shared_ptr<qz::lua::Vm> vm_;
  qz::engine::LogCapture log_;
};

}  // namespace LuaUsage::testing
