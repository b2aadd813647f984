// The drop-down shortcuts of LuaExtension as scripts call them.
#include "script_host/lua_extension_dropdown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/ui/ui_classes.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

// Builds a drop-down control in a script and appends options through the method form and both
// static forms of the shortcuts. SetUp lists the bindings before the base fixture's SetUp and uses
// vm_ only after it, then publishes one sprite as the global coin, so the script can compare
// option images with it by identity.
class LuaExtensionDropdownTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
    BridgeTest::SetUp();
    qz::engine::RegisterEngineUiClasses();
    vm_->SetGlobal("coin", qz::engine::Sprite::Create(std::make_shared<qz::engine::Texture2D>(4, 4), {0, 0, 4, 4},
                                                      {0.5f, 0.5f}));
  }
};

// Each shortcut appends its form after what is there, in order, and the caption shows the value.
TEST_F(LuaExtensionDropdownTest, EachFormAppendsInOrder) {
  Run(R"(
    dd = GameObject("Rooms"):AddComponent("Dropdown")
    dd.captionText = GameObject("Label"):AddComponent("Text")
    dd:AddStringOptions({"Hall", "VIP"})
    dd:AddOptionsData({Dropdown.OptionData("Gold", coin)})
    dd:AddSpriteOptions({coin})
    LuaUsage.LuaExtension.AddStringOptions(dd, {"Last"})
    CS.LuaUsage.LuaExtension.AddOptionsData(dd, {})
    LuaUsage.LuaExtension.AddSpriteOptions(dd, {})
    local out = {}
    for i, o in ipairs(dd.options) do out[i] = o.text .. (o.image == coin and "*" or "") end
    list = table.concat(out, ",")
    dd.value = 2
    caption = dd.captionText.text
    ok, err = pcall(dd.AddStringOptions, dd, {coin})
  )");
  // The star marks an option whose image is coin, so the lone star is the sprite option with an
  // empty text. The two empty lists add nothing.
  EXPECT_EQ(Get<std::string>("list"), "Hall,VIP,Gold*,*,Last");
  // The value counts from zero, so 2 picks the third option, Gold.
  EXPECT_EQ(Get<std::string>("caption"), "Gold");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Get<std::string>("err").find("AddStringOptions"), std::string::npos) << Get<std::string>("err");
}

}  // namespace
}  // namespace LuaUsage
