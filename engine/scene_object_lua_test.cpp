// GameObject as scripts use it.
#include <gtest/gtest.h>

#include "engine/engine_lua_test_support.h"

namespace qz::engine::testing {
namespace {

class GameObjectLuaTest : public EngineScriptTest {};

// A component added from a script wakes inside the AddComponent call, so awakes is 1 before the
// engine has stepped; its start comes with the first Step.
TEST_F(GameObjectLuaTest, ConstructorMakesAnObjectInTheSceneThatWakesItsComponents) {
  Run(R"lua(
    go = GameObject("Made")
    plain = GameObject()
    probe = go:AddComponent("Test.Probe")
  )lua");
  ObjectHandle made = engine.Find("Made");
  ASSERT_TRUE(made);
  // GameObject() without a name goes through the other constructor overload, which names the
  // object "New Game Object".
  EXPECT_TRUE(engine.Find("New Game Object"));
  EXPECT_EQ(Eval<std::string>("go.name"), "Made");
  EXPECT_EQ(made->GetComponent<Probe>()->awakes, 1) << "AddComponent wakes at once";
  engine.Step(0.1f);
  EXPECT_EQ(made->GetComponent<Probe>()->starts, 1);
  // The object found again must compare equal in the script to the value the constructor returned.
  EXPECT_TRUE(Eval<bool>("GameObject.Find('Made') == go"));
}

// Two objects share the name "Panel": one under Canvas, made first, and one at the root, made
// later. They tell a search by bare name from a path that starts at a root.
TEST_F(GameObjectLuaTest, FindByNameAndByPathFromARoot) {
  Run(R"lua(
    ui = GameObject("UIRoot")
    canvas = GameObject("Canvas"); canvas:SetParent(ui)
    panel = GameObject("Panel"); panel:SetParent(canvas)
    other = GameObject("Panel")  -- a root of the same name, made later
    off = GameObject("Off"); off:SetParent(canvas); off:SetActive(false)
  )lua");
  struct Case {
    const char* path;
    const char* expect;  // a global holding the object, or "nil"
  };
  const Case cases[] = {
      {"UIRoot", "ui"},
      {"UIRoot/Canvas/Panel", "panel"},
      {"/UIRoot/Canvas", "canvas"},
      {"Panel", "panel"},          // by name: the first made
      {"/Panel", "other"},         // a root only
      {"Canvas/Panel", "nil"},     // a path starts at a root
      {"UIRoot/Nope", "nil"},
      {"UIRoot/Canvas/Off", "off"},  // inactive objects are found, as by the engine's Find
      {"", "nil"},
      {"/", "nil"},
  };
  // Each row becomes one Lua comparison, such as GameObject.Find('/Panel') == other; a row
  // expecting "nil" holds when nothing is found.
  for (const auto& c : cases) {
    EXPECT_TRUE(Eval<bool>(std::string("GameObject.Find('") + c.path + "') == " + c.expect)) << c.path;
  }
  EXPECT_TRUE(Eval<bool>("GameObject.Find('') == nil"));
}

// The SubProbe is attached before the Probe and derives from it. So looking up Test.Probe gives
// the SubProbe, and GetComponents('Probe') counts 2 while GetComponents('SubProbe') counts 1.
TEST_F(GameObjectLuaTest, AddAndGetComponentsByName) {
  Run(R"lua(
    go = GameObject("Holder")
    sub = go:AddComponent("SubProbe")        -- the bare class name
    plain = go:AddComponent("Test.Probe")
  )lua");
  struct Case {
    const char* expr;
    const char* expect;
  };
  const Case cases[] = {
      {"getmetatable(sub).__name", "Test.SubProbe"},  // its own class, not Component
      {"getmetatable(go:GetComponent('Test.Probe')).__name", "Test.SubProbe"},  // derived ones count
      {"tostring(go:GetComponent('Test.SubProbe') == sub)", "true"},
      {"tostring(#go:GetComponents('Probe'))", "2"},
      {"tostring(#go:GetComponents('SubProbe'))", "1"},
      {"tostring(go:GetComponent('Nothing'))", "nil"},
      {"tostring(#go:GetComponents('Nothing'))", "0"},
      {"getmetatable(go:GetComponent('Transform')).__name", "Transform"},
      {"tostring(go:GetComponent('Transform') == go.transform)", "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<std::string>(c.expr), c.expect) << c.expr;
  EXPECT_NE(ErrorOf("go:AddComponent('NoSuchThing')").find("\"NoSuchThing\""), std::string::npos)
      << "an unknown class name raises naming it";
  EXPECT_NE(ErrorOf("go:AddComponent('Transform')").find("Transform"), std::string::npos);
  // The two failed adds above must leave nothing behind. The count is 2 because the transform is
  // held apart from the component list.
  EXPECT_EQ(engine.Find("Holder")->components().size(), 2u);
}

// Switching off mid makes leaf inactive in the hierarchy too, so without the flag even a search
// that starts at leaf, where the component sits, finds nothing.
TEST_F(GameObjectLuaTest, InChildrenAndInParentHonourTheInactiveFlag) {
  Run(R"lua(
    root = GameObject("Root")
    mid = GameObject("Mid"); mid:SetParent(root)
    leaf = GameObject("Leaf"); leaf:SetParent(mid)
    deep = leaf:AddComponent("Test.Probe")
    mid:SetActive(false)
  )lua");
  struct Case {
    const char* expr;
    bool found;
  };
  const Case cases[] = {
      {"root:GetComponentInChildren('Test.Probe')", false},
      {"root:GetComponentInChildren('Test.Probe', true)", true},
      {"leaf:GetComponentInParent('Test.Probe')", false},
      {"leaf:GetComponentInParent('Test.Probe', true)", true},
      {"root:GetComponentInChildren('Nothing', true)", false},
  };
  // A search that gives nil compares unequal to deep, so one comparison covers both found and not
  // found.
  for (const auto& c : cases) EXPECT_EQ(Eval<bool>(c.expr + std::string(" == deep")), c.found) << c.expr;
  Run("mid:SetActive(true)");
  EXPECT_TRUE(Eval<bool>("root:GetComponentInChildren('Probe') == deep"));
  EXPECT_TRUE(Eval<bool>("deep:GetComponentInParent('Transform') == leaf.transform")) << "its own object first";
}

}  // namespace
}  // namespace qz::engine::testing
