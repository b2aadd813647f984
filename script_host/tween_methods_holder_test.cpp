#include "script_host/tween_methods_holder.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_classes.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

class TweenHolderTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    qz::engine::RegisterEngineUiClasses();
    DG::Tweening::DOTween::ResetForTests();
  }
  void TearDown() override {
    DG::Tweening::DOTween::ResetForTests();
    BridgeTest::TearDown();
  }
};

// A live graphic fades with the runtime's default ease (OutQuad: 1 - 0.75 at half time); a missing
// element stays harmless; a live element without a colour says so.
TEST_F(TweenHolderTest, DOFadeFadesLiveGraphicsAndIgnoresMissingElements) {
  Run(R"(
    local go = GameObject("Panel")
    image = go:AddComponent("Image")
    other = GameObject("Other"):AddComponent("LuaCallBack")
    local gone = GameObject("Gone"):AddComponent("Image")
    Object.DestroyImmediate(gone.gameObject)
    LuaUsage.TweenMethodsHolder.DOFade(nil, 0, 0.3)
    LuaUsage.TweenMethodsHolder.DOFade(gone, 0, 0.3)
    LuaUsage.TweenMethodsHolder.DOFade(image, 0, 1)
    ok, err = pcall(LuaUsage.TweenMethodsHolder.DOFade, other, 0.5, 0.3)
    f = LuaUsage.SrciptFile()
    f._FileName, f._Content = "a.lua", "\0x"
    file = f._FileName .. #f._Content
  )");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Get<std::string>("err").find("DOFade: LuaCallBack is not a graphic"), std::string::npos);
  EXPECT_EQ(DG::Tweening::DOTween::TotalActiveTweens(), 1);
  auto image = Get<qz::engine::Handle<qz::engine::Component>>("image").As<qz::engine::Graphic>();
  ASSERT_TRUE(image);
  qz::engine::Engine::Get().Step(0.5f);
  EXPECT_FLOAT_EQ(image->color().a, 0.25f);
  qz::engine::Engine::Get().Step(0.5f);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  EXPECT_EQ(DG::Tweening::DOTween::TotalActiveTweens(), 0);
  EXPECT_EQ(Get<std::string>("file"), "a.lua2");
}

}  // namespace
}  // namespace LuaUsage
