// Object's statics as scripts use them: Destroy, DestroyImmediate, DontDestroyOnLoad, Instantiate.
#include <gtest/gtest.h>

#include "engine/engine_lua_test_support.h"
#include "engine/transform.h"

namespace qz::engine::testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ObjectLuaTest : public EngineScriptTest {};

// With steps of 0.1 s, a delay of 0.25 s leaves the object alive after 0.1 and 0.2 and gone at
// 0.3, so framesAlive is 2. Without a delay the first step removes it.
TEST_F(ObjectLuaTest, DestroyWaitsForTheEndOfTheFrameOrItsDelay) {
  struct Case {
    const char* call;
    int framesAlive;  // frames of 0.1 s the object still sees
  };
  const Case cases[] = {
      {"Object.Destroy(go)", 0},
      {"GameObject.Destroy(go)", 0},
      {"Object.Destroy(go, 0.25)", 2},
      {"Object.Destroy(go:GetComponent('Test.Probe').gameObject)", 0},
  };
  for (const auto& c : cases) {
    // Starts each case from a fresh engine, so that Find can meet no Doomed left by the case
    // before.
    Engine::Reset();
    Run("go = GameObject('Doomed'); go:AddComponent('Test.Probe')");
    // This weak handle turns false when the object is destroyed, which lets the loop below watch
    // the engine's side independently of the script's value.
    ObjectHandle doomed = engine.Find("Doomed");
    Run(c.call);
    // An immediate Destroy hides the object from Find before any step has run, while one with a
    // delay leaves it findable until the time is up.
    EXPECT_TRUE(Eval<bool>("GameObject.Find('Doomed') == nil") == (c.framesAlive == 0)) << "pending objects are not found: " << c.call;
    int frames = 0;
    // The limit of 10 turns an object that never dies into a failed count rather than an endless
    // loop.
    while (doomed && frames < 10) {
      engine.Step(0.1f);
      ++frames;
    }
    // The extra one is the step that destroys the object.
    EXPECT_EQ(frames, c.framesAlive + 1) << c.call;
    // The script's value stays, but reads as destroyed.
    EXPECT_EQ(Eval<std::string>("tostring(go)"), "GameObject: destroyed") << c.call;
    EXPECT_NE(ErrorOf("return go.name").find("destroyed GameObject"), std::string::npos) << c.call;
  }
}

TEST_F(ObjectLuaTest, DestroyImmediateAndComponentsAndHarmlessRepeats) {
  Run(R"lua(
    go = GameObject('Host')
    probe = go:AddComponent('Test.Probe')
    Object.Destroy(probe)
  )lua");
  EXPECT_TRUE(Eval<bool>("go:GetComponent('Test.Probe') == nil")) << "a component waiting for destruction is not found";
  // Lets the pending destruction happen first; checking Host earlier would prove nothing about it.
  engine.Step(0.1f);
  EXPECT_TRUE(engine.Find("Host")) << "destroying a component keeps its object";
  Run("Object.DestroyImmediate(go)");
  EXPECT_FALSE(engine.Find("Host"));
  // The calls run in one chunk, so an error from any of them would show up as a non-empty message.
  EXPECT_EQ(ErrorOf("Object.Destroy(go); Object.DestroyImmediate(go); Object.Destroy(nil)"), "")
      << "destroying what is gone, or nil, changes nothing";
  Run("t = GameObject('T').transform; Object.Destroy(t)");
  engine.Step(0.1f);
  EXPECT_TRUE(engine.Find("T")) << "a transform is never destroyed alone";
}

TEST_F(ObjectLuaTest, DontDestroyOnLoadKeepsTheWholeTree) {
  // The request is made through a component of the child. It has to resolve to the child's object
  // and then climb to Keep, whose flag is the one that counts. Drop is the control that shows the
  // load does clear objects.
  Run(R"lua(
    root = GameObject('Keep'); child = GameObject('Child'); child:SetParent(root)
    GameObject('Drop')
    Object.DontDestroyOnLoad(child:GetComponent('Transform'))
  )lua");
  engine.LoadScene(R"js({"objects": []})js", "scene.json");
  EXPECT_TRUE(engine.FindPath("Keep/Child"));
  EXPECT_FALSE(engine.Find("Drop"));
}

// Card stands at x = 0 and the shelf at x = 5. Copy b keeps the local pose, so it lands at world x
// = 5; copy c keeps world x = 0, which makes its local x -5. Copy d starts from a component and
// gets back the matching component on a new Card(Clone).
TEST_F(ObjectLuaTest, InstantiateCopiesWhatItIsGivenUnderTheParentGiven) {
  Run(R"lua(
    card = GameObject('Card')
    face = GameObject('Face'); face:SetParent(card)
    probe = card:AddComponent('Test.Probe')
    probe._count = 4
    shelf = GameObject('Shelf')
    shelf.transform.position = Vector3(5, 0, 0)

    a = Object.Instantiate(card)
    b = GameObject.Instantiate(card, shelf.transform)
    c = Object.Instantiate(card, shelf.transform, true)
    d = Object.Instantiate(probe)
    e = Object.Instantiate(card, shelf)
  )lua");
  struct Case {
    const char* expr;
    const char* expect;
  };
  const Case cases[] = {
      {"a.name", "Card(Clone)"},
      {"a:GetChild(0).name", "Face"},
      {"tostring(a:GetComponent('Test.Probe')._count)", "4"},
      {"tostring(a:GetComponent('Test.Probe').awakes)", "1"},
      {"tostring(a.parent)", "nil"},
      {"tostring(b.parent == shelf)", "true"},
      {"tostring(b.transform.localPosition.x)", "0.0"},   // placed relative to the parent
      {"tostring(b.transform.position.x)", "5.0"},
      {"tostring(c.transform.localPosition.x)", "-5.0"},  // the world pose kept
      {"getmetatable(d).__name", "Test.Probe"},
      {"tostring(d._count)", "4"},
      {"d.gameObject.name", "Card(Clone)"},
      {"tostring(e.parent == shelf)", "true"},
  };
  // The expressions wrap numbers, booleans and nil in tostring so that one string comparison
  // serves the whole table.
  for (const auto& c : cases) EXPECT_EQ(Eval<std::string>(c.expr), c.expect) << c.expr;
  // Destroy takes nil quietly, but the original is a required argument here, so nil must raise an
  // error.
  EXPECT_NE(ErrorOf("Object.Instantiate(nil)"), "");
  Run("gone = GameObject('Gone'); Object.DestroyImmediate(gone)");
  EXPECT_NE(ErrorOf("Object.Instantiate(gone)").find("destroyed"), std::string::npos);
}

}  // namespace
}  // namespace qz::engine::testing
