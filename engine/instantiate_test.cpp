/*
 * Checks Instantiate on small scenes built afresh in each test. Pointer is the registered probe
 * component: its registered fields show what is copied, and its unregistered counters show which
 * callbacks the copy itself received. The tests cover references, copied values and flags, waking,
 * parents, skipped components, poses and bad input.
 */
#include "engine/instantiate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

// Points at an object and a component; counts its callbacks.
class Pointer : public Component {
 public:
  // The three counters are not registered as fields, so a copy starts them at 0 whatever the
  // original has counted.
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
  ObjectHandle _object;
  Handle<Pointer> _peer;
  std::vector<ObjectHandle> _many;
  int _count = 0;
  std::string _label;
  int awakes = 0;
  int enables = 0;
  int starts = 0;
};

// Never registered, so Instantiate finds no class to create it from.
class Unregistered : public Component {};

class InstantiateTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before its first test. A field missing from this list would
  // keep its default value in a copy.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Pointer>("Test.Pointer")
        .Field("_object", &Pointer::_object)
        .Field("_peer", &Pointer::_peer)
        .Field("_many", &Pointer::_many)
        .Field("_count", &Pointer::_count)
        .Field("_label", &Pointer::_label);
  }
  // Resetting on both sides keeps objects of one test out of the next, and out of other suites.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  Engine& engine = Engine::Get();
  LogCapture capture;
};

// Runs the same copy with four kinds of target: the copied root, its child, an object outside the
// tree, and nothing.
TEST_F(InstantiateTest, ReferencesInsideTheTreeGoToTheCopiesOutsideOnesStay) {
  ObjectHandle outside = engine.CreateObject("Outside");
  auto outsidePointer = outside->AddComponent<Pointer>();
  ObjectHandle root = engine.CreateObject("Root");
  ObjectHandle child = engine.CreateObject("Child");
  child->SetParent(root);
  auto rootPointer = root->AddComponent<Pointer>();
  auto childPointer = child->AddComponent<Pointer>();

  struct Case {
    const char* what;
    ObjectHandle object;
    Handle<Pointer> peer;
    bool objectInside;  // the copy's field points at the copy of the target
    bool peerInside;
  };
  const Case cases[] = {
      {"itself", root, rootPointer, true, true},
      {"its child", child, childPointer, true, true},
      {"an object outside", outside, outsidePointer, false, false},
      {"nothing", {}, {}, false, false},
  };
  for (const auto& c : cases) {
    // The original is changed in place for each case, so every copy is made from the values of
    // that row.
    rootPointer->_object = c.object;
    rootPointer->_peer = c.peer;
    // The list always holds an outside object as its second element, so one list can mix a
    // redirected reference with a kept one.
    rootPointer->_many = {c.object, outside};
    ObjectHandle copy = Instantiate(root);
    ObjectHandle copyChild = copy->GetChild(0);
    auto p = copy->GetComponent<Pointer>();
    ASSERT_TRUE(p) << c.what;
    // Works out the expected target: empty stays empty, root becomes the copy, child becomes the
    // copy's child, and an outside object stays itself.
    const ObjectHandle expectObject = !c.object ? ObjectHandle() : c.object == root ? copy : c.object == child ? copyChild : c.object;
    const Handle<Pointer> expectPeer =
        !c.peer ? Handle<Pointer>() : c.peer == rootPointer ? p : c.peer == childPointer ? copyChild->GetComponent<Pointer>() : c.peer;
    EXPECT_TRUE(p->_object == expectObject) << c.what;
    EXPECT_TRUE(p->_peer == expectPeer) << c.what;
    // Checks the redirection a second way, against the table's flag. The leading test of c.object
    // makes an empty reference count as not inside.
    EXPECT_EQ(c.objectInside, c.object && !(p->_object == c.object)) << c.what;
    EXPECT_EQ(c.peerInside, c.peer && !(p->_peer == c.peer)) << c.what;
    ASSERT_EQ(p->_many.size(), 2u) << c.what;
    EXPECT_TRUE(p->_many[0] == expectObject) << c.what;
    EXPECT_TRUE(p->_many[1] == outside) << c.what;
    EXPECT_TRUE(rootPointer->_object == c.object) << "the original keeps its own reference: " << c.what;
    // Removes this case's copy before the next one is made.
    engine.DestroyImmediate(copy);
  }
}

// The values set here differ from the defaults, so a flag or field that was not copied would show.
TEST_F(InstantiateTest, CopyKeepsNamesFlagsValuesAndOrder) {
  ObjectHandle root = engine.CreateObject("Card");
  for (const char* name : {"Front", "Back", "Shadow"}) engine.CreateObject(name)->SetParent(root);
  // Only the middle child is switched off, so a flag given to the wrong child would fail as well.
  root->GetChild(1)->SetActive(false);
  auto p = root->AddComponent<Pointer>();
  p->_count = 7;
  p->_label = "ace";
  p->SetEnabled(false);
  // Set on the original only to show that it does not carry over to the copy.
  root->SetSurviveScene(true);

  ObjectHandle copy = Instantiate(root);
  EXPECT_EQ(copy->name(), "Card(Clone)");
  ASSERT_EQ(copy->childCount(), 3);
  EXPECT_EQ(copy->GetChild(0)->name(), "Front");
  EXPECT_EQ(copy->GetChild(1)->name(), "Back");
  EXPECT_EQ(copy->GetChild(2)->name(), "Shadow");
  EXPECT_FALSE(copy->GetChild(1)->activeSelf()) << "the copy keeps each object's active flag";
  EXPECT_TRUE(copy->GetChild(2)->activeSelf());
  EXPECT_FALSE(copy->surviveScene());
  auto q = copy->GetComponent<Pointer>();
  EXPECT_EQ(q->_count, 7);
  EXPECT_EQ(q->_label, "ace");
  EXPECT_FALSE(q->enabled());
  // The name comes from the registration, which Instantiate passes on when it attaches the new
  // component.
  EXPECT_EQ(q->className(), "Test.Pointer");
}

// Covers both an active and an inactive original, since the active flag decides whether Awake runs
// during the call or waits.
TEST_F(InstantiateTest, CopyWakesLikeANewObjectAndStartsInTheNextFrame) {
  ObjectHandle root = engine.CreateObject("Root");
  root->AddComponent<Pointer>();
  ObjectHandle off = engine.CreateObject("Off");
  off->SetActive(false);
  off->AddComponent<Pointer>();

  ObjectHandle copy = Instantiate(root);
  auto p = copy->GetComponent<Pointer>();
  EXPECT_EQ(p->awakes, 1);
  EXPECT_EQ(p->enables, 1);
  EXPECT_EQ(p->starts, 0);
  // One frame is enough for Start, which had not run when Instantiate returned.
  engine.Step(0.1f);
  EXPECT_EQ(p->starts, 1);

  ObjectHandle offCopy = Instantiate(off);
  EXPECT_FALSE(offCopy->activeSelf()) << "an inactive original gives an inactive copy";
  EXPECT_EQ(offCopy->GetComponent<Pointer>()->awakes, 0);
  // Activating the copy later runs the Awake that was held back.
  offCopy->SetActive(true);
  EXPECT_EQ(offCopy->GetComponent<Pointer>()->awakes, 1);
}

// Uses two components of one class, so the result must be picked by position and not just by type.
TEST_F(InstantiateTest, UnderAParentAndFromAComponent) {
  ObjectHandle root = engine.CreateObject("Item");
  root->AddComponent<Pointer>();
  auto second = root->AddComponent<Pointer>();
  // Marks the second component. The first keeps 0, so a wrong pick would show in the count.
  second->_count = 2;
  ObjectHandle list = engine.CreateObject("List");
  // Inactive before the copy is made: the copy is attached before it is woken, so its own active
  // flag is not enough to wake it.
  list->SetActive(false);

  Handle<Component> copy = Instantiate(Handle<Component>(second), list);
  ASSERT_TRUE(copy);
  auto p = copy.As<Pointer>();
  EXPECT_EQ(p->_count, 2) << "the counterpart of the component given";
  EXPECT_TRUE(p->gameObject()->parent() == list);
  EXPECT_EQ(p->awakes, 0) << "under an inactive parent the copy waits";
}

TEST_F(InstantiateTest, ComponentsOfUnregisteredClassesAreLeftOutWithAWarning) {
  ObjectHandle root = engine.CreateObject("Root");
  root->AddComponent<Unregistered>();
  // Added after the component that cannot be copied, to show that skipping one does not stop the
  // rest.
  root->AddComponent<Pointer>();
  ObjectHandle copy = Instantiate(root);
  EXPECT_FALSE(copy->GetComponent<Unregistered>());
  EXPECT_TRUE(copy->GetComponent<Pointer>());
  EXPECT_TRUE(capture.Contains(LogType::Warning, "cannot be copied"));
}

// The first half checks local values through the tree, the second half both settings of
// worldPositionStays.
TEST_F(InstantiateTest, LocalPosesAndLayersAreCopiedAndAParentKeepsTheWorldPoseWhenAsked) {
  ObjectHandle root = engine.CreateObject("Root");
  root->transform().SetLocalScale({2, 2, 2});
  root->SetLayer(5);
  ObjectHandle child = engine.CreateObject("Child");
  child->SetParent(root, false);
  child->transform().SetLocalPosition({1, 2, 3});
  child->transform().SetLocalEulerAngles({0, 90, 0});

  ObjectHandle copy = Instantiate(root);
  EXPECT_EQ(copy->layer(), 5);
  const Transform& t = copy->GetChild(0)->transform();
  EXPECT_NEAR(t.localPosition().x, 1, 1e-5);
  EXPECT_NEAR(t.localPosition().z, 3, 1e-5);
  EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3);
  // The child's local y of 2 is doubled by the copied root's scale, giving a world y of 4.
  EXPECT_NEAR(t.position().y, 4, 1e-5) << "under the copied scale of 2";

  ObjectHandle shelf = engine.CreateObject("Shelf");
  shelf->transform().SetLocalPosition({10, 0, 0});
  struct Case {
    bool stays;
    float localX;  // of the copy's root under the shelf
  };
  // The root sits at world x 0 and the shelf at 10. Keeping the world pose needs local x 0 - 10 =
  // -10, while keeping the local pose leaves 0.
  for (const Case c : {Case{true, -10}, Case{false, 0}}) {
    ObjectHandle placed = Instantiate(root, shelf, c.stays);
    EXPECT_NEAR(placed->transform().localPosition().x, c.localX, 1e-5) << c.stays;
  }
}

// Covers an empty handle and a destroyed object, then an empty component handle, which takes the
// other overload and its own check.
TEST_F(InstantiateTest, NullOrDestroyedOriginalIsAnError) {
  EXPECT_THROW(Instantiate(ObjectHandle()), std::invalid_argument);
  ObjectHandle gone = engine.CreateObject("Gone");
  engine.DestroyImmediate(gone);
  EXPECT_THROW(Instantiate(gone), std::invalid_argument);
  EXPECT_THROW(Instantiate(Handle<Component>()), std::invalid_argument);
}

}  // namespace
}  // namespace qz::engine
