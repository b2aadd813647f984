// The transform of scene objects: local/world algebra against hand-computed values, reparenting
// with and without keeping the world pose, cached world poses, sibling order, Find by path.
#include "engine/transform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math/math_test_support.h"
#include "engine/scene_object.h"

namespace qz::engine {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  static Transform& Make(const std::string& name, Transform* parent = nullptr) {
    SceneObject& o = *Engine::Get().CreateObject(name);
    if (parent != nullptr) o.transform().SetParent(Handle<Transform>::From(parent), false);
    return o.transform();
  }
  static std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i)->name());
    return out;
  }
};

TEST_F(TransformTest, ANewObjectStandsAtTheOriginUnturnedUnscaled) {
  Transform& t = Make("a");
  EXPECT_EQ(t.position(), Vector3::zero);
  EXPECT_EQ(t.rotation(), Quaternion::identity);
  EXPECT_EQ(t.localScale(), Vector3::one);
  EXPECT_EQ(t.lossyScale(), Vector3::one);
  EXPECT_TRUE(Near(t.localToWorldMatrix(), Matrix4x4::identity));
  EXPECT_FALSE(t.parent());
  EXPECT_EQ(t.name(), "a");
  EXPECT_EQ(t.gameObject().Get(), &t.sceneObject());
}

// Parent at (1, 0, 0), turned 90 about y, scaled (2, 1, 1); the child one unit along its x.
TEST_F(TransformTest, WorldPoseUnderATurnedNonUniformlyScaledParent) {
  Transform& p = Make("p");
  p.SetLocalPosition({1, 0, 0});
  p.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 1, 1});
  Transform& c = Make("c", &p);
  c.SetLocalPosition({1, 0, 0});
  // Scaled to (2, 0, 0), turned to (0, 0, -2), moved to (1, 0, -2).
  EXPECT_TRUE(Near(c.position(), {1, 0, -2}));
  EXPECT_TRUE(Near(c.lossyScale(), {2, 1, 1}));
  EXPECT_TRUE(Near(c.eulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(Near(c.localEulerAngles(), {0, 0, 0}));
  EXPECT_TRUE(Near(c.forward(), Vector3::right));
  // Points take scale, turn and move; directions only the turn; vectors the scale and the turn.
  // (0, 0, 1) in the child is (1, 0, 1) in the parent: scaled (2, 0, 1), turned (1, 0, -2), moved.
  EXPECT_TRUE(Near(c.TransformPoint({0, 0, 1}), {2, 0, -2}));
  EXPECT_TRUE(Near(c.TransformDirection({1, 0, 0}), {0, 0, -1}));
  EXPECT_TRUE(Near(c.TransformVector({1, 0, 0}), {0, 0, -2}));
  EXPECT_TRUE(Near(c.InverseTransformPoint({2, 0, -2}), {0, 0, 1}));
  EXPECT_TRUE(Near(c.InverseTransformDirection({0, 0, -1}), {1, 0, 0}));
  EXPECT_TRUE(Near(c.InverseTransformVector({0, 0, -2}), {1, 0, 0}));
  EXPECT_TRUE(Near(c.worldToLocalMatrix() * c.localToWorldMatrix(), Matrix4x4::identity));
}

TEST_F(TransformTest, LossyScaleOfATurnedChildUnderANonUniformScale) {
  Transform& p = Make("p");
  p.SetLocalScale({2, 1, 1});
  Transform& c = Make("c", &p);
  c.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  // The child's x axis lies along the world's -z (scale 1), its z axis along the world's x (2).
  EXPECT_TRUE(Near(c.lossyScale(), {1, 1, 2}));
}

TEST_F(TransformTest, SettingTheWorldPoseSolvesForTheLocalOne) {
  Transform& p = Make("p");
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  Transform& c = Make("c", &p);
  c.SetPosition({12, 0, 0});
  // (12, 0, 0) - (10, 0, 0) = (2, 0, 0); turned back: (0, 0, 2); unscaled: (0, 0, 1).
  EXPECT_TRUE(Near(c.localPosition(), {0, 0, 1}));
  c.SetRotation(Quaternion::identity);
  EXPECT_TRUE(Near(c.localEulerAngles(), {0, 270, 0}));
  c.SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(Near(c.localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(Near(c.position(), {12, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  Transform& a = Make("a");
  a.SetLocalPosition({10, 0, 0});
  a.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  a.SetLocalScale({2, 2, 2});

  Transform& kept = Make("kept");
  kept.SetLocalPosition({12, 0, 0});
  kept.SetParent(Handle<Transform>::From(&a));  // keeps the world pose by default
  EXPECT_TRUE(Near(kept.position(), {12, 0, 0}));
  EXPECT_TRUE(Near(kept.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(Near(kept.localEulerAngles(), {0, 270, 0}));
  EXPECT_TRUE(Near(kept.localScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(Near(kept.lossyScale(), Vector3::one));
  EXPECT_TRUE(SameRotation(kept.rotation(), Quaternion::identity));

  Transform& local = Make("local");
  local.SetLocalPosition({2, 0, 0});
  local.SetParent(Handle<Transform>::From(&a), false);
  // Local values stay: (2, 0, 0) scaled to (4, 0, 0), turned to (0, 0, -4), moved.
  EXPECT_TRUE(Near(local.localPosition(), {2, 0, 0}));
  EXPECT_TRUE(Near(local.position(), {10, 0, -4}));
  EXPECT_TRUE(Near(local.lossyScale(), {2, 2, 2}));

  // Back to the roots, keeping the world pose: the local values become the world ones.
  local.SetParent(nullptr);
  EXPECT_TRUE(Near(local.localPosition(), {10, 0, -4}));
  EXPECT_TRUE(Near(local.localScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(local.localEulerAngles(), {0, 90, 0}));
  EXPECT_FALSE(local.parent());
}

TEST_F(TransformTest, TransformAndSceneObjectShareOneTree) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  b.SetParent(Handle<Transform>::From(&a));
  EXPECT_EQ(b.sceneObject().parent().Get(), &a.sceneObject());
  EXPECT_EQ(a.sceneObject().childCount(), 1);
  b.sceneObject().SetParent(ObjectHandle());
  EXPECT_FALSE(b.parent());
  EXPECT_EQ(a.childCount(), 0);
  b.SetParent(Handle<Transform>::From(&a));
  EXPECT_THROW(a.SetParent(Handle<Transform>::From(&b)), std::invalid_argument);
  EXPECT_THROW(a.SetParent(Handle<Transform>::From(&a)), std::invalid_argument);
  EXPECT_EQ(b.root().Get(), &a);
  EXPECT_EQ(a.root().Get(), &a);
  EXPECT_TRUE(b.IsChildOf(a));
  EXPECT_TRUE(b.IsChildOf(b));
  EXPECT_FALSE(a.IsChildOf(b));
}

TEST_F(TransformTest, CachedWorldPosesFollowEveryChangeAboveThem) {
  Transform& a = Make("a");
  Transform& b = Make("b", &a);
  Transform& c = Make("c", &b);
  c.SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(Near(c.position(), {0, 0, 1}));  // cached from here on
  a.SetLocalPosition({5, 0, 0});
  EXPECT_TRUE(Near(c.position(), {5, 0, 1}));
  b.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(c.position(), {6, 0, 0}));
  EXPECT_TRUE(Near(b.position(), {5, 0, 0}));  // a child's turn does not move its parent
  a.SetLocalScale({3, 3, 3});
  EXPECT_TRUE(Near(c.position(), {8, 0, 0}));
  // A change after reading only the grandchild (the middle one was refreshed on the way).
  b.SetLocalPosition({0, 1, 0});
  EXPECT_TRUE(Near(c.position(), {8, 3, 0}));
  // Moving the middle object to the roots (keeping local values) lets the grandchild follow.
  b.SetParent(nullptr, false);
  EXPECT_TRUE(Near(c.position(), {1, 1, 0}));
  // Two siblings: dirtying one subtree leaves the other's cache valid and right.
  Transform& d = Make("d", &a);
  EXPECT_TRUE(Near(d.position(), {5, 0, 0}));
  c.SetLocalPosition({0, 0, 2});
  EXPECT_TRUE(Near(d.position(), {5, 0, 0}));
  EXPECT_TRUE(Near(c.position(), {2, 1, 0}));
}

TEST_F(TransformTest, SiblingOrder) {
  Transform& p = Make("p");
  Transform& a = Make("a", &p);
  Transform& b = Make("b", &p);
  Transform& c = Make("c", &p);
  using Names = std::vector<std::string>;
  EXPECT_EQ(ChildNames(p), (Names{"a", "b", "c"}));
  struct Step {
    Transform* t;
    int index;  // -100 first, 100 last
    Names after;
  } steps[] = {
      {&c, -100, {"c", "a", "b"}},  // SetAsFirstSibling
      {&c, 100, {"a", "b", "c"}},   // SetAsLastSibling
      {&a, 2, {"b", "c", "a"}},
      {&a, 0, {"a", "b", "c"}},
      {&c, 1, {"a", "c", "b"}},
      {&b, 99, {"a", "c", "b"}},  // clamped to the last place
      {&b, -3, {"b", "a", "c"}},  // and to the first
  };
  for (const auto& s : steps) {
    if (s.index == -100) {
      s.t->SetAsFirstSibling();
    } else if (s.index == 100) {
      s.t->SetAsLastSibling();
    } else {
      s.t->SetSiblingIndex(s.index);
    }
    EXPECT_EQ(ChildNames(p), s.after) << s.t->name() << " to " << s.index;
  }
  EXPECT_EQ(b.GetSiblingIndex(), 0);
  EXPECT_EQ(c.GetSiblingIndex(), 2);
  EXPECT_EQ(p.sceneObject().GetChild(0).Get(), &b.sceneObject());  // the object's own order too
  // Roots count among the roots, in creation order.
  Make("q");
  EXPECT_EQ(p.GetSiblingIndex(), 0);
  EXPECT_THROW(p.GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, FindWalksDirectChildrenByPath) {
  Transform& root = Make("root");
  Transform& panel = Make("Panel", &root);
  Transform& button = Make("Button", &panel);
  Transform& label = Make("Label", &button);
  Make("Label", &panel);  // a second "Label", one level higher
  label.sceneObject().SetActive(false);
  struct Case {
    const char* path;
    Transform* found;
  } cases[] = {
      {"Panel", &panel},
      {"Panel/Button", &button},
      {"Panel/Button/Label", &label},  // inactive objects are found
      {"Button", nullptr},             // not a direct child
      {"", nullptr},
      {"Panel/", nullptr},
      {"Panel//Button", nullptr},
      {"/Panel", nullptr},
      {"Panel/Nothing", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(root.Find(c.path).Get(), c.found) << '"' << c.path << '"';
  EXPECT_EQ(panel.Find("Label")->GetSiblingIndex(), 1);
  Engine::Get().Destroy(Handle<Object>(button.sceneObject().handle()));
  EXPECT_EQ(root.Find("Panel/Button").Get(), nullptr);  // pending destruction
}

TEST_F(TransformTest, MovingAndTurning) {
  Transform& t = Make("t");
  t.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  t.Translate({0, 0, 1});  // own forward is the world's right
  EXPECT_TRUE(Near(t.position(), {1, 0, 0}));
  t.Translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(Near(t.position(), {1, 0, 1}));
  t.Rotate({90, 0, 0});  // about its own x (the world's -z)
  EXPECT_TRUE(Near(t.forward(), Vector3::down));
  t.SetRotation(Quaternion::identity);
  t.Rotate({0, 0, 90}, Space::World);
  EXPECT_TRUE(Near(t.up(), Vector3::left));
  t.Rotate(Vector3::up, 90, Space::World);
  EXPECT_TRUE(Near(t.right(), Vector3::up));  // right was turned up; a turn about y keeps it
  EXPECT_TRUE(Near(t.forward(), Vector3::right));
  t.SetPosition({1, 0, 0});
  t.SetRotation(Quaternion::identity);
  t.RotateAround(Vector3::zero, Vector3::up, 90);
  EXPECT_TRUE(Near(t.position(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.eulerAngles(), {0, 90, 0}));
  t.LookAt(Vector3(0, 0, 5));
  EXPECT_TRUE(Near(t.forward(), Vector3::forward));
  t.LookAt(t.position());  // nowhere to look: unchanged
  EXPECT_TRUE(Near(t.forward(), Vector3::forward));
  t.SetForward(Vector3::right);
  EXPECT_TRUE(Near(t.eulerAngles(), {0, 90, 0}));
  t.SetUp({0, 0, 1});
  EXPECT_TRUE(Near(t.up(), Vector3::forward));
}

TEST_F(TransformTest, DetachChildrenKeepsTheirWorldPose) {
  Transform& p = Make("p");
  p.SetLocalPosition({1, 2, 3});
  Transform& c = Make("c", &p);
  c.SetLocalPosition({1, 0, 0});
  p.DetachChildren();
  EXPECT_EQ(p.childCount(), 0);
  EXPECT_FALSE(c.parent());
  EXPECT_TRUE(Near(c.position(), {2, 2, 3}));
}

TEST_F(TransformTest, IsAComponentThatLivesAndDiesWithItsObject) {
  SceneObject& o = *Engine::Get().CreateObject("o");
  Handle<Transform> t = o.GetComponent<Transform>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t.Get(), &o.transform());
  EXPECT_EQ(t->className(), "Transform");
  EXPECT_TRUE(o.components().empty());  // not among the behaviours
  EXPECT_EQ(o.GetComponentByName("Transform").Get(), &o.transform());
  ASSERT_EQ(o.GetComponents<Transform>().size(), 1u);
  EXPECT_FALSE(o.GetComponent<Component>());  // only asked for by its own type
  {
    LogCapture capture;
    Engine::Get().Destroy(Handle<Object>(t));
    Engine::Get().DestroyImmediate(Handle<Object>(t));
    Engine::Get().Step(0.1f);
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Can't destroy Transform component of 'o'"));
  }
  EXPECT_TRUE(t);
  Engine::Get().DestroyImmediate(Handle<Object>(o.handle()));
  EXPECT_FALSE(t);
}

// A stand-in for an interface rectangle: a transform with a field of its own.
class WideTransform : public Transform {
 public:
  int parentChanges = 0;

 protected:
  void OnParentChanged() override { ++parentChanges; }
};

TEST_F(TransformTest, ADerivedTransformReplacesTheOriginalInPlace) {
  Transform& p = Make("p");
  Transform& c = Make("c", &p);
  c.SetLocalPosition({0, 1, 0});
  Transform& g = Make("g", &c);
  EXPECT_TRUE(Near(g.position(), {0, 1, 0}));  // cached
  SceneObject& object = c.sceneObject();
  Handle<Transform> old = object.GetComponent<Transform>();
  Transform& wide = object.ReplaceTransform(std::make_unique<WideTransform>());  // `c` is gone now
  EXPECT_FALSE(old);
  EXPECT_EQ(object.GetComponent<WideTransform>().Get(), &wide);
  EXPECT_EQ(&object.transform(), &wide);
  EXPECT_EQ(wide.className(), "WideTransform");
  EXPECT_TRUE(Near(wide.localPosition(), {0, 1, 0}));
  EXPECT_EQ(wide.parent().Get(), &p);
  EXPECT_EQ(wide.GetChild(0).Get(), &g);
  wide.SetLocalPosition({0, 2, 0});
  EXPECT_TRUE(Near(g.position(), {0, 2, 0}));  // the child's cache was let go
  wide.SetParent(nullptr);
  EXPECT_EQ(static_cast<WideTransform&>(wide).parentChanges, 1);
}

TEST_F(TransformTest, AddingATransformClassReplacesTheTransform) {
  SceneObject& o = *Engine::Get().CreateObject("o");
  o.transform().SetLocalPosition({1, 2, 3});
  Handle<WideTransform> w = o.AddComponent<WideTransform>();
  ASSERT_TRUE(w);
  EXPECT_EQ(&o.transform(), w.Get());
  EXPECT_TRUE(Near(w->localPosition(), {1, 2, 3}));
  EXPECT_TRUE(o.components().empty());
}

TEST_F(TransformTest, LayerIsPerObjectWithin0To31) {
  SceneObject& o = *Engine::Get().CreateObject("o");
  EXPECT_EQ(o.layer(), 0);
  o.SetLayer(31);
  EXPECT_EQ(o.layer(), 31);
  EXPECT_THROW(o.SetLayer(32), std::out_of_range);
  EXPECT_THROW(o.SetLayer(-1), std::out_of_range);
  EXPECT_EQ(o.layer(), 31);
}

}  // namespace
}  // namespace qz::engine
