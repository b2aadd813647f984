#include "script_host/tween_methods_holder.h"

#include <gtest/gtest.h>

#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

class TweenHolderTest : public testing::BridgeTest {};

// The fade needs the tween runtime; until it exists a live element says so instead of silently
// not fading, and a missing element stays harmless as it will be.
TEST_F(TweenHolderTest, DOFadeIgnoresMissingElementsAndSaysThereIsNoRuntime) {
  Run(R"(
    local go = GameObject("Panel")
    live = go:AddComponent("LuaCallBack")
    local gone = GameObject("Gone"):AddComponent("LuaCallBack")
    Object.DestroyImmediate(gone.gameObject)
    LuaUsage.TweenMethodsHolder.DOFade(nil, 0, 0.3)
    LuaUsage.TweenMethodsHolder.DOFade(gone, 0, 0.3)
    ok, err = pcall(LuaUsage.TweenMethodsHolder.DOFade, live, 0.5, 0.3)
    f = LuaUsage.SrciptFile()
    f._FileName, f._Content = "a.lua", "\0x"
    file = f._FileName .. #f._Content
  )");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Get<std::string>("err").find("DOFade: no tween runtime"), std::string::npos);
  EXPECT_EQ(Get<std::string>("file"), "a.lua2");
}

}  // namespace
}  // namespace LuaUsage
