// Test fixture for the interface classes as scripts use them: a fresh engine whose VM has the
// engine, asset and interface bindings and the input hook (QzStandIn.Input).
#pragma once

#include "engine/assets/asset_classes.h"
#include "engine/engine_lua_test_support.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine::testing {

class UiScriptTest : public EngineScriptTest {
 protected:
  void SetUp() override {
    Engine::Reset();
    RegisterAssetClasses();
    RegisterEngineUiClasses();
    qz::lua::Bindings::Add(&RegisterAssetsLua);
    qz::lua::Bindings::Add(&RegisterEngineUiLua);
    qz::lua::Bindings::Add(&RegisterInputStandInLua);
    EngineScriptTest::SetUp();
  }
};

}  // namespace qz::engine::testing
