// Component as scripts use it.
#include <gtest/gtest.h>

#include "engine/engine_lua_test_support.h"

namespace qz::engine::testing {
namespace {

class ComponentLuaTest : public EngineScriptTest {};

// The globals set by this script stay available to the expressions evaluated below.
TEST_F(ComponentLuaTest, ReachesItsObjectItsTransformAndItsSiblings) {
  Run(R"lua(
    go = GameObject("Holder")
    a = go:AddComponent("Test.Probe")
    b = go:AddComponent("Test.SubProbe")
    child = GameObject("Child"); child:SetParent(go)
    c = child:AddComponent("Test.Probe")
  )lua");
  struct Case {
    const char* expr;
    const char* expect;
  };
  // A SubProbe also counts as a Probe, hence two results from GetComponents. A single lookup gives
  // the one added first, so b finds a and not itself. From the child, the parent search has to
  // climb to Holder to find b.
  const Case cases[] = {
      {"tostring(a.gameObject == go)", "true"},
      {"a.name", "Holder"},
      {"tostring(a.transform == go.transform)", "true"},
      {"tostring(a:GetComponent('Test.SubProbe') == b)", "true"},
      {"tostring(b:GetComponent('Test.Probe') == a)", "true"},
      {"tostring(#a:GetComponents('Test.Probe'))", "2"},
      {"tostring(a:GetComponent('Nothing'))", "nil"},
      {"tostring(c:GetComponentInParent('Test.SubProbe') == b)", "true"},
      {"tostring(a:GetComponentInChildren('Test.Probe') == a)", "true"},
      {"tostring(a.transform:GetComponent('Test.Probe') == a)", "true"},
  };
  for (const auto& cs : cases) EXPECT_EQ(Eval<std::string>(cs.expr), cs.expect) << cs.expr;
}

TEST_F(ComponentLuaTest, EnabledSwitchesTheCallbacks) {
  // Disabled in the same script that adds it, before any frame has run, so Start is still pending.
  // It must wait through the first step and run once in the step after enabling.
  Run("p = GameObject('Holder'):AddComponent('Test.Probe'); p.enabled = false");
  engine.Step(0.1f);
  auto probe = engine.Find("Holder")->GetComponent<Probe>();
  EXPECT_EQ(probe->starts, 0);
  EXPECT_FALSE(Eval<bool>("p.enabled"));
  Run("p.enabled = true");
  engine.Step(0.1f);
  EXPECT_EQ(probe->starts, 1);
}

TEST_F(ComponentLuaTest, AComponentOfADestroyedObjectReadsAsDestroyed) {
  // The script variable outlives the component, and using it must raise an error that says so
  // rather than return nil.
  Run("p = GameObject('Holder'):AddComponent('Test.Probe'); Object.DestroyImmediate(p.gameObject)");
  EXPECT_NE(ErrorOf("return p:GetComponent('Test.Probe')").find("destroyed"), std::string::npos);
  EXPECT_NE(ErrorOf("return p.gameObject").find("destroyed"), std::string::npos);
}

}  // namespace
}  // namespace qz::engine::testing
