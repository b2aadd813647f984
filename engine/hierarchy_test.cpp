// Parent/child links of scene objects: order, refused moves, destruction of whole subtrees,
// activity inherited from the parents, scene loads by root.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"

namespace qz::engine {
namespace {

// Shared by all probes, so the order of entries shows the order of callbacks across objects. Tests
// clear it just before the step they examine.
std::vector<std::string> gEvents;

// Records the callbacks that the hierarchy drives, as "<object>:<callback>".
class Probe : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { gEvents.push_back(name() + ":" + what); }
};

using Events = std::vector<std::string>;

class HierarchyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    gEvents.clear();
  }
  void TearDown() override { Engine::Reset(); }

  // Without a parent this calls SetParent with a null handle, which leaves the new object a root.
  ObjectHandle Make(const std::string& name, const ObjectHandle& parent = {}) {
    ObjectHandle o = engine.CreateObject(name);
    o->SetParent(parent);
    return o;
  }
  static std::vector<std::string> ChildNames(const ObjectHandle& o) {
    std::vector<std::string> out;
    for (int i = 0; i < o->childCount(); ++i) out.push_back(o->GetChild(i)->name());
    return out;
  }

  Engine& engine = Engine::Get();
  LogCapture capture;
};

TEST_F(HierarchyTest, ChildrenKeepTheOrderTheyWereAttachedIn) {
  ObjectHandle root = Make("root");
  ObjectHandle a = Make("a", root);
  ObjectHandle b = Make("b", root);
  ObjectHandle c = Make("c", root);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(a->parent(), root);
  EXPECT_FALSE(root->parent());

  // Setting the current parent again must not detach and append, or b would end up behind c.
  b->SetParent(root);  // the same parent: stays where it is
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));

  a->SetParent(c);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(ChildNames(c), (std::vector<std::string>{"a"}));
  // A real change of parent appends, so a does not get its old first place back.
  a->SetParent(root);  // back: now the last child
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c", "a"}));

  b->SetParent(nullptr);
  EXPECT_FALSE(b->parent());
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a"}));

  // Two children are left, c and a, so the valid indices are 0 and 1, and 2 is the first one past
  // the end.
  for (int bad : {-1, 2, 100}) EXPECT_THROW(root->GetChild(bad), std::out_of_range) << bad;
  EXPECT_EQ(engine.Objects().size(), 4u) << "children are scene objects like the roots";
}

TEST_F(HierarchyTest, AParentCannotBeTheObjectOrItsDescendant) {
  ObjectHandle root = Make("root");
  ObjectHandle child = Make("child", root);
  ObjectHandle grandchild = Make("grandchild", child);
  struct Case {
    ObjectHandle mover;
    ObjectHandle parent;
  };
  // Covers an object under itself, under its child and under its grandchild. The checks after the
  // loop show that a refused move leaves the old links untouched.
  const Case cases[] = {{root, root}, {root, child}, {root, grandchild}, {child, grandchild}, {grandchild, grandchild}};
  for (const auto& c : cases) {
    EXPECT_THROW(c.mover->SetParent(c.parent), std::invalid_argument) << c.mover->name() << " under " << c.parent->name();
  }
  EXPECT_FALSE(root->parent());
  EXPECT_EQ(child->parent(), root);
  EXPECT_EQ(grandchild->parent(), child);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"child"}));
}

TEST_F(HierarchyTest, DestroyTakesTheChildrenAtTheEndOfTheFrame) {
  ObjectHandle root = Make("root");
  ObjectHandle child = Make("child", root);
  ObjectHandle grandchild = Make("grandchild", child);
  ObjectHandle other = Make("other");
  for (auto* o : {&root, &child, &grandchild}) (*o)->AddComponent<Probe>();
  // Lets the probes get through their first frame, so that after the clear only callbacks caused
  // by the destruction are recorded.
  engine.Step(0.01f);
  gEvents.clear();

  engine.Destroy(root);
  // Destroy marks the whole subtree at once, although the objects stay reachable until the step
  // ends. That is why the handles can still be dereferenced here.
  EXPECT_TRUE(grandchild->pendingDestroy()) << "pending with its root";
  EXPECT_FALSE(other->pendingDestroy());
  EXPECT_FALSE(engine.Find("grandchild")) << "Find skips objects pending destruction";
  engine.Step(0.01f);
  // The order is depth first from the root, and each object finishes both callbacks before the
  // next one starts. The absence of any Update entry shows that pending objects are skipped in
  // that frame.
  EXPECT_EQ(gEvents, (Events{"root:OnDisable", "root:OnDestroy", "child:OnDisable", "child:OnDestroy",
                             "grandchild:OnDisable", "grandchild:OnDestroy"}))
      << "no updates while pending; a parent's callbacks before its children's";
  EXPECT_FALSE(root);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  EXPECT_TRUE(other);
}

TEST_F(HierarchyTest, DestroyImmediateTakesTheChildrenAtOnce) {
  ObjectHandle root = Make("root");
  ObjectHandle child = Make("child", root);
  ObjectHandle grandchild = Make("grandchild", child);
  ObjectHandle sibling = Make("sibling", root);

  // Starts in the middle of the tree: the grandchild goes too, while root and sibling stay. No
  // Step is needed before the handles read as gone.
  engine.DestroyImmediate(child);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"sibling"})) << "a destroyed child leaves its parent";

  engine.DestroyImmediate(root);
  EXPECT_FALSE(sibling);
  EXPECT_TRUE(engine.Objects().empty());
}

TEST_F(HierarchyTest, AChildMovedAwayBeforeTheEndOfTheFrameSurvives) {
  ObjectHandle root = Make("root");
  ObjectHandle child = Make("child", root);
  child->AddComponent<Probe>();
  engine.Destroy(root);
  EXPECT_TRUE(child->pendingDestroy());
  // The child was pending only through its root, so leaving that tree before the step clears the
  // mark.
  child->SetParent(nullptr);
  EXPECT_FALSE(child->pendingDestroy());
  gEvents.clear();
  engine.Step(0.01f);
  EXPECT_FALSE(root);
  ASSERT_TRUE(child);
  // A lone Update means that the child ran a normal frame, with neither OnDisable nor OnDestroy
  // along the way.
  EXPECT_EQ(gEvents, (Events{"child:Update"}));
}

TEST_F(HierarchyTest, ACallbackCannotMoveAnObjectUnderOneBeingDestroyed) {
  class Adopter : public Component {
   public:
    void OnDestroy() override {
      try {
        // At this point root is already being destroyed. Accepting the orphan now would add a
        // child to a tree that is on its way out.
        orphan->SetParent(gameObject());
      } catch (const std::logic_error&) {
        *refused = true;
      }
    }
    ObjectHandle orphan;
    // Points at a local of the test, because the component is gone with root by the time the
    // result is checked.
    bool* refused = nullptr;
  };
  bool refused = false;
  ObjectHandle root = Make("root");
  ObjectHandle orphan = Make("orphan");
  auto adopter = root->AddComponent<Adopter>();
  adopter->orphan = orphan;
  adopter->refused = &refused;
  engine.DestroyImmediate(root);
  EXPECT_TRUE(refused);
  ASSERT_TRUE(orphan) << "not taken down with the root";
  EXPECT_FALSE(orphan->parent());
}

TEST_F(HierarchyTest, ActivityFollowsTheParents) {
  // Each case starts from root > mid > leaf, all active and woken, and changes one thing.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they reach the
    // objects through these references.
    void (*change)(ObjectHandle& root, ObjectHandle& mid, ObjectHandle& leaf, ObjectHandle& outside);
    Events events;
    bool leafActiveInHierarchy;
  };
  const Case cases[] = {
      {"root off",
       [](ObjectHandle& r, ObjectHandle&, ObjectHandle&, ObjectHandle&) { r->SetActive(false); },
       {"root:OnDisable", "mid:OnDisable", "leaf:OnDisable"}, false},
      {"mid off",
       [](ObjectHandle&, ObjectHandle& m, ObjectHandle&, ObjectHandle&) { m->SetActive(false); },
       {"mid:OnDisable", "leaf:OnDisable"}, false},
      {"leaf off, then root off and on: the leaf stays off",
       [](ObjectHandle& r, ObjectHandle&, ObjectHandle& l, ObjectHandle&) {
         // The leaf's own flag stays false while the root goes off and on, so the root's return
         // enables root and mid only.
         l->SetActive(false);
         r->SetActive(false);
         r->SetActive(true);
       },
       {"leaf:OnDisable", "root:OnDisable", "mid:OnDisable", "root:OnEnable", "mid:OnEnable"}, false},
      {"root off and on",
       [](ObjectHandle& r, ObjectHandle&, ObjectHandle&, ObjectHandle&) {
         r->SetActive(false);
         r->SetActive(true);
       },
       {"root:OnDisable", "mid:OnDisable", "leaf:OnDisable", "root:OnEnable", "mid:OnEnable", "leaf:OnEnable"}, true},
      {"mid moved under an inactive object",
       [](ObjectHandle&, ObjectHandle& m, ObjectHandle&, ObjectHandle& o) { m->SetParent(o); },
       {"mid:OnDisable", "leaf:OnDisable"}, false},
      {"mid moved under an inactive object, then to the roots",
       [](ObjectHandle&, ObjectHandle& m, ObjectHandle&, ObjectHandle& o) {
         // Only mid and leaf change state here, so root and outside leave no entries. Moving mid
         // on to the roots frees it from the inactive parent, and both are enabled again.
         m->SetParent(o);
         m->SetParent(nullptr);
       },
       {"mid:OnDisable", "leaf:OnDisable", "mid:OnEnable", "leaf:OnEnable"}, true},
      {"the inactive object moved under the leaf: the leaf is unaffected",
       [](ObjectHandle&, ObjectHandle&, ObjectHandle& l, ObjectHandle& o) { o->SetParent(l); }, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once per test, not once per case, so each row needs its own reset to start
    // without the objects of the row before.
    Engine::Reset();
    ObjectHandle root = Make("root");
    ObjectHandle mid = Make("mid", root);
    ObjectHandle leaf = Make("leaf", mid);
    ObjectHandle outside = Make("outside");
    // Switched off before it gets its Probe, so that probe never wakes and none of the expected
    // lists name it.
    outside->SetActive(false);
    for (auto* o : {&root, &mid, &leaf, &outside}) (*o)->AddComponent<Probe>();
    // Drops the Awake and OnEnable entries made while the probes were added, leaving just what the
    // change causes.
    gEvents.clear();
    c.change(root, mid, leaf, outside);
    EXPECT_EQ(gEvents, c.events);
    EXPECT_EQ(leaf->activeInHierarchy(), c.leafActiveInHierarchy);
    // Asks the component as well as the object, since both must agree on the state inherited from
    // the parents.
    EXPECT_EQ(leaf->GetComponent<Probe>()->isActiveAndEnabled(), c.leafActiveInHierarchy);
    gEvents.clear();
    engine.Step(0.01f);
    // Looks for the leaf's entry alone, because other active objects may update in the same frame.
    const bool leafUpdated = std::find(gEvents.begin(), gEvents.end(), "leaf:Update") != gEvents.end();
    EXPECT_EQ(leafUpdated, c.leafActiveInHierarchy) << "updates only while active in the hierarchy";
  }
}

TEST_F(HierarchyTest, ComponentsUnderAnInactiveParentWakeWhenItActivates) {
  ObjectHandle root = Make("root");
  // Switched off before the child is attached, so the child has never been active in the hierarchy
  // when its Probe arrives.
  root->SetActive(false);
  ObjectHandle child = Make("child", root);
  EXPECT_TRUE(child->activeSelf()) << "activeSelf is the object's own flag";
  EXPECT_FALSE(child->activeInHierarchy());
  child->AddComponent<Probe>();
  EXPECT_TRUE(gEvents.empty()) << "no Awake under an inactive parent";
  root->SetActive(true);
  // The first activation brings the delayed Awake and then OnEnable. Objects that have already
  // woken get OnEnable alone, as the table in the test above expects.
  EXPECT_EQ(gEvents, (Events{"child:Awake", "child:OnEnable"}));
}

TEST_F(HierarchyTest, SceneLoadKeepsOrDestroysWholeTreesByTheirRoot) {
  ObjectHandle keep = Make("keep");
  keep->SetSurviveScene(true);
  ObjectHandle keptChild = Make("keptChild", keep);
  ObjectHandle drop = Make("drop");
  ObjectHandle flaggedChild = Make("flaggedChild", drop);
  // Together with keptChild, which has no flag and survives, this shows that the root decides in
  // both directions.
  flaggedChild->SetSurviveScene(true);  // only a root's flag counts
  engine.UnloadSceneObjects();
  EXPECT_TRUE(keep);
  EXPECT_TRUE(keptChild);
  EXPECT_EQ(keptChild->parent(), keep);
  EXPECT_FALSE(drop);
  EXPECT_FALSE(flaggedChild);
}

TEST_F(HierarchyTest, SceneFilesNameTheParent) {
  // Button names Panel before Panel is listed, so the loader has to accept a parent that stands
  // later in the file.
  LoadSceneJson(R"js({"objects": [
      {"name": "Canvas"},
      {"name": "Button", "parent": "Panel"},
      {"name": "Panel", "parent": "Canvas"},
      {"name": "Label", "parent": "Panel"}]})js",
                "scene.json");
  ObjectHandle canvas = engine.Find("Canvas");
  ObjectHandle panel = engine.Find("Panel");
  ASSERT_TRUE(canvas && panel);
  EXPECT_EQ(ChildNames(canvas), (std::vector<std::string>{"Panel"}));
  EXPECT_EQ(ChildNames(panel), (std::vector<std::string>{"Button", "Label"})) << "children in file order";

  struct Case {
    const char* json;
    const char* message;
  };
  // One row each for a wrong type, an unknown name, an object that is its own parent, and a longer
  // loop in which A is under B, B under C and C under A.
  const Case bad[] = {
      {R"js({"objects": [{"name": "A", "parent": 1}]})js", "objects[0] (\"A\"): \"parent\" must be a string"},
      {R"js({"objects": [{"name": "A", "parent": "Nobody"}]})js", "no object named \"Nobody\" for \"parent\""},
      {R"js({"objects": [{"name": "A", "parent": "A"}]})js", "\"parent\" chain loops"},
      {R"js({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "C"}, {"name": "C", "parent": "A"}]})js",
       "\"parent\" chain loops"},
  };
  for (const auto& c : bad) {
    try {
      LoadSceneJson(c.json, "scene.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const SceneError& e) {
      // Matches a part of the message, so the loader may put the file name or other context around
      // it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The panel comes from the good scene loaded first. It must still be alive after each refused
    // file, so an error has to surface before existing objects are touched.
    EXPECT_TRUE(panel) << "a bad scene changes nothing";
  }
}

}  // namespace
}  // namespace qz::engine
