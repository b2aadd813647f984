// The Transform as scripts reach it: go.transform, value-type properties with copy semantics,
// reparenting, lookups, sibling order, the Rotate overloads and the errors a script sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/engine_vm_test_support.h"
#include "engine/math/math_test_support.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

// Carries no behaviour: the last test needs a component that is not a Transform to reach one
// through the Component property.
class Marker : public Component {};

// Gives every test two unparented objects, held both as C++ handles and as Lua globals of the same
// names, so a test can change an object on one side and check it on the other.
class TransformLuaTest : public testing::EngineVmTest {
 protected:
  void SetUp() override {
    EngineVmTest::SetUp();
    StartVm();
    root = Engine::Get().CreateObject("Root");
    child = Engine::Get().CreateObject("Child");
    vm->SetGlobal("root", root);
    vm->SetGlobal("child", child);
  }
  std::string ErrorOf(const std::string& code) { return LuaErrorOf(code, ""); }
  ObjectHandle root, child;
};

TEST_F(TransformLuaTest, PropertiesAreCopiesInBothDirections) {
  vm->DoString(R"(
    local t = root.transform
    t.position = Vector3(1, 2, 3)
    local p = t.position
    p.x = 5                       -- a copy: the object stays
    copyUntouched = tostring(t.position)
    t.position = p                -- assigning it back moves it
  )");
  EXPECT_EQ(Str("copyUntouched"), "(1.00, 2.00, 3.00)");
  EXPECT_TRUE(Near(root->transform().position(), {5, 2, 3}));
  vm->DoString(R"(
    local t = root.transform
    t.localScale = Vector3(2, 2, 2)
    t.eulerAngles = Vector3(0, -90, 0)
    t.localPosition = {x = 0, y = 1, z = 0}   -- a plain table with the fields will do
    t.position = Vector2(7, 8)                -- a Vector2 converts, z = 0
  )");
  // The last write wins: root has no parent, so the localPosition of (0, 1, 0) and the position of
  // (7, 8, 0) set the same value.
  EXPECT_TRUE(Near(root->transform().position(), {7, 8, 0}));
  EXPECT_TRUE(Near(root->transform().localScale(), {2, 2, 2}));
  // Euler angles are read back from the rotation, so -90 returns as the equal angle 270.
  EXPECT_EQ(Str("root.transform.eulerAngles"), "(0.00, 270.00, 0.00)");
  EXPECT_EQ(Str("root.transform.localEulerAngles == Vector3(0, 270, 0)"), "true");
  EXPECT_EQ(Str("root.transform.rotation == Quaternion.Euler(0, -90, 0)"), "true");
  // Euler(0, 270, 0) is the same turn with the opposite sign; == compares the quaternions.
  EXPECT_EQ(Str("Quaternion.Angle(root.transform.rotation, Quaternion.Euler(0, 270, 0)) < 0.01"), "true");
  // Turning (0, 0, 1) by -90 about y gives (-1, 0, 0).
  EXPECT_EQ(Str("root.transform.forward == Vector3.left"), "true");
}

// The rawequal checks ask for more than equality: a transform must come back as the same Lua
// object whether it is reached through parent, root or a transform property.
TEST_F(TransformLuaTest, ParentingFromScripts) {
  vm->DoString(R"(
    local r, c = root.transform, child.transform
    r.position = Vector3(10, 0, 0)
    r.localScale = Vector3(2, 2, 2)
    c.position = Vector3(12, 0, 0)
    c:SetParent(r)                        -- keeps the world pose
    kept = tostring(c.localPosition) .. " " .. tostring(c.position) .. " " .. tostring(c.lossyScale)
    c:SetParent(nil)
    c:SetParent(r, false)                 -- keeps the local values
    local_ = tostring(c.position)
    c.parent = nil
    assert(c.parent == nil and r.childCount == 0)
    c.parent = r
    assert(rawequal(c.parent, r) and rawequal(c.root, r) and c:IsChildOf(r) and not r:IsChildOf(c))
    assert(rawequal(c.gameObject, child) and c.name == "Child")
    assert(rawequal(child.transform, c) and rawequal(c.transform, c))
  )");
  // Root stands at 10 with scale 2, so the child's local x is (12 - 10) / 2 = 1. Its lossy scale
  // stays 1 because its local scale became 0.5.
  EXPECT_EQ(Str("kept"), "(1.00, 0.00, 0.00) (12.00, 0.00, 0.00) (1.00, 1.00, 1.00)");
  // SetParent(nil) had put the local position back to (12, 0, 0), the value that is kept here.
  EXPECT_EQ(Str("local_"), "(34.00, 0.00, 0.00)");  // (12, 0, 0) scaled by 2 from (10, 0, 0)
  EXPECT_EQ(child->parent(), root);
}

TEST_F(TransformLuaTest, FindChildrenAndSiblingOrder) {
  for (const char* name : {"A", "B", "C"}) {
    ObjectHandle o = Engine::Get().CreateObject(name);
    o->SetParent(root);
  }
  // Deep lies two levels below root, which lets the script show that Find follows a path and does
  // not search deeper by name alone.
  Engine::Get().CreateObject("Deep")->SetParent(Engine::Get().Find("B"));
  vm->DoString(R"(
    local r = root.transform
    assert(r.childCount == 3 and r:GetChild(0).name == "A")
    assert(r:Find("B/Deep").name == "Deep")
    assert(r:Find("Deep") == nil and r:Find("") == nil and r:Find("B/") == nil)
    r:Find("C"):SetAsFirstSibling()
    r:Find("A"):SetSiblingIndex(2)
    order = r:GetChild(0).name .. r:GetChild(1).name .. r:GetChild(2).name
    index = r:Find("B"):GetSiblingIndex()
    r:Find("B"):SetAsLastSibling()
  )");
  // ABC becomes CAB when C goes first, then CBA when A moves to index 2, which leaves B at index
  // 1.
  EXPECT_EQ(Str("order"), "CBA");
  EXPECT_EQ(Str("index"), "1");
  EXPECT_EQ(root->GetChild(2)->name(), "B");
  EXPECT_NE(ErrorOf("root.transform:GetChild(3)").find("GetChild: index 3 is out of bounds for Root with 3 children"),
            std::string::npos);
}

TEST_F(TransformLuaTest, MovingAndTurningOverloads) {
  // code runs first, then expr is evaluated and its text compared with shown. An empty code means
  // that expr alone is under test.
  struct Case {
    const char* code;
    const char* expr;
    const char* shown;
  } cases[] = {
      {"t:Translate(Vector3(0, 0, 1))", "t.position == Vector3(1, 0, 0)", "true"},  // own forward is world right
      {"t:Translate(0, 0, 1, Space.World)", "t.position", "(0.00, 0.00, 1.00)"},
      {"t:Translate(Vector3(0, 0, 1), other)", "t.position", "(0.00, 0.00, -1.00)"},  // other faces back
      {"t:Rotate(Vector3.up, 90)", "t.eulerAngles", "(0.00, 180.00, 0.00)"},          // axis and angle
      {"t:Rotate(Vector3(0, 45, 0), Space.World)", "t.eulerAngles", "(0.00, 135.00, 0.00)"},
      {"t:Rotate(Vector3(0, 45, 0), Space.Self)", "t.eulerAngles", "(0.00, 135.00, 0.00)"},
      {"t:Rotate(0, 30, 0)", "t.eulerAngles", "(0.00, 120.00, 0.00)"},
      {"t:Rotate(Vector3.forward, 90, Space.World)", "t.forward == Vector3.up", "true"},
      {"t:LookAt(Vector3(0, 0, 5))", "t.forward == Vector3.forward", "true"},
      {"t:LookAt(other)", "t.forward == Vector3.left", "true"},
      {"t.position = Vector3.right; t:RotateAround(Vector3.zero, Vector3.up, 90)", "t.position == Vector3.back", "true"},
      {"t:SetPositionAndRotation(Vector3(1, 2, 3), Quaternion.identity)", "t.position", "(1.00, 2.00, 3.00)"},
      {"", "t:TransformPoint(0, 0, 1) == Vector3.right", "true"},
      {"", "t:InverseTransformPoint(Vector3(1, 0, 0)) == Vector3.forward", "true"},
      {"", "t:TransformDirection(Vector3.forward) == Vector3.right", "true"},
      {"", "t:InverseTransformDirection(1, 0, 0) == Vector3.forward", "true"},
      {"", "t:TransformVector(0, 0, 2) == Vector3(2, 0, 0)", "true"},
      {"", "t:InverseTransformVector(Vector3(2, 0, 0)) == Vector3(0, 0, 2)", "true"},
  };
  // Other lies to the left of the origin and faces back, so LookAt(other) must give left and an
  // offset along its forward must give -z.
  ObjectHandle other = Engine::Get().CreateObject("Other");
  other->transform().SetPosition({-5, 0, 0});
  other->transform().SetEulerAngles({0, 180, 0});
  vm->SetGlobal("other", Handle<Transform>::From(&other->transform()));
  for (const auto& c : cases) {
    // Each case starts from the origin facing world right. No case alters scale or parent, so
    // position and rotation are all that needs resetting.
    Transform& t = child->transform();
    t.SetPosition(Vector3::zero);
    t.SetEulerAngles({0, 90, 0});
    // t has to be a global, since Str evaluates expr in a later call that could not see a local.
    vm->DoString(std::string("t = child.transform; ") + c.code);
    EXPECT_EQ(Str(c.expr), c.shown) << c.code;
  }
}

TEST_F(TransformLuaTest, ErrorsAScriptSees) {
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"root.transform.position = {1, 2, 3}", "bad argument #1 to 'position' (Vector3 expected, got table)"},
      {"root.transform.rotation = Vector3.one", "bad argument #1 to 'rotation' (Quaternion expected, got Vector3)"},
      {"root.transform.lossyScale = Vector3.one", "cannot set 'lossyScale'"},
      {"child.transform:SetParent(root.transform); root.transform:SetParent(child.transform)",
       "cannot be moved under its own descendant Child"},
      {"root.transform:SetParent(root.transform)", "cannot be its own parent"},
      {"root.layer = 32", "layer: 32 is not a layer (0..31) for Root"},
  };
  // The cases share one pair of objects. The one about a descendant leaves child under root, as
  // its first SetParent succeeds before the second is refused.
  for (const auto& c : cases) {
    // gtest evaluates the streamed text only on failure, so the second ErrorOf, which runs the
    // code again, is not part of a passing run.
    EXPECT_NE(ErrorOf(c.code).find(c.message), std::string::npos) << c.code << ": " << ErrorOf(c.code);
  }
  vm->DoString("root.layer = 5");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(Str("root.layer"), "5");
}

TEST_F(TransformLuaTest, ComponentsReachTheirTransformAndADestroyedOneIsGone) {
  vm->SetGlobal("marker", Handle<Component>(child->AddComponent<Marker>()));
  vm->DoString("t = marker.transform; assert(rawequal(t, child.transform))");
  // The Lua global t outlives the object. Using it must raise an error a script can read instead
  // of touching freed memory.
  Engine::Get().DestroyImmediate(child);
  EXPECT_NE(ErrorOf("local p = t.position").find("destroyed"), std::string::npos);
  EXPECT_EQ(Str("root.transform:Find('Child')"), "nil");
}

}  // namespace
}  // namespace qz::engine
