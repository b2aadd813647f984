// GetState of LuaExtension on a legacy animation, as scripts call it.
#include "script_host/lua_extension_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

// Loads a scene whose only clip, 0.4 seconds long, does not start by itself, then plays it from a
// script and checks that the state object fetched by name stays the live one from frame to frame.
class LuaExtensionAnimationTest : public testing::BridgeTest {};

TEST_F(LuaExtensionAnimationTest, GetStateFindsTheStateByNameOrGivesNil) {
  qz::engine::Engine::Get().LoadScene(std::string(R"js({"objects": [{"name": "Chip", "components": [{"type":
      "Animation", "fields": {"playAutomatically": false, "clips": [{"name": "flip", "length": 0.4}]}}]}]})js"),
                                      "scene.json");
  // The names are left global because the later Run and Get calls read them.
  Run(R"(
    anim = GameObject.Find("Chip"):GetComponent("Animation")
    st = anim:GetState("flip")
    same = LuaUsage.LuaExtension.GetState(anim, "flip") == st
    none = anim:GetState("fold") == nil
    st.speed = 2
    anim:Play("flip")
  )");
  EXPECT_TRUE(Get<bool>("same"));
  EXPECT_TRUE(Get<bool>("none"));
  // Speed 2 doubles the step, so a 0.1 second frame moves the state to 0.2.
  Frame(0.1f);
  Run("t = st.time; n = st.name .. st.length; playing = st.enabled");
  EXPECT_FLOAT_EQ(Get<float>("t"), 0.2f);
  EXPECT_TRUE(Get<bool>("playing"));
  Frame(0.1f);  // 0.4 reached: a clip played once stops and rewinds
  Run("t = st.time; playing = st.enabled");
  EXPECT_FLOAT_EQ(Get<float>("t"), 0.0f);
  EXPECT_FALSE(Get<bool>("playing"));
}

}  // namespace
}  // namespace LuaUsage
