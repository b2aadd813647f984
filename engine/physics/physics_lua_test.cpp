// Ray queries as scripts make them: the engine's `out RaycastHit` as the second result.
#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/engine_vm_test_support.h"
#include "engine/physics/physics_classes.h"

namespace qz::engine::testing {
namespace {

// Starts a script VM with the asset and physics bindings. The component classes are registered
// too, because the script adds its BoxCollider by name.
class PhysicsLuaTest : public EngineVmTest {
 protected:
  void SetUp() override {
    EngineVmTest::SetUp();
    RegisterPhysicsClasses();
    StartVm({&RegisterAssetsLua, &RegisterPhysicsLua});
  }
};

TEST_F(PhysicsLuaTest, RaycastGivesTheHitAsASecondResult) {
  // Results go into globals, not locals, so that Eval can read them afterwards. The card's top is
  // at y = 0.01, so the ray from y = 10 hits at (1, 0.01, 6) after 9.99, while a reach of 5
  // misses.
  vm->DoString(R"lua(
    local card = GameObject("Card")
    card.transform.position = Vector3(0, 0, 5)
    local box = card:AddComponent("BoxCollider")
    box.size = Vector3(9, 0.02, 13)
    local ray = Ray(Vector3(1, 10, 6), Vector3(0, -1, 0))
    ok, hit = Physics.Raycast(ray, 1000)
    name = hit.collider.gameObject.name
    viaObject = hit.gameObject.name
    point = hit.point
    distance = hit.distance
    short, missed = Physics.Raycast(ray, 5)
    missedCollider = missed.collider
    boxOk = box:Raycast(ray, 1000)
    sizeX = box.bounds.size.x
  )lua");
  EXPECT_TRUE(Eval<bool>("ok"));
  EXPECT_EQ(Eval<std::string>("name"), "Card");
  EXPECT_EQ(Eval<std::string>("viaObject"), "Card");
  EXPECT_EQ(Eval<Vector3>("point"), Vector3(1, 0.01f, 6));
  EXPECT_NEAR(Eval<float>("distance"), 9.99f, 1e-4);
  EXPECT_FALSE(Eval<bool>("short"));
  // A miss still gives a hit object; only its collider reads as nil.
  EXPECT_TRUE(Eval<bool>("missedCollider == nil"));
  EXPECT_TRUE(Eval<bool>("boxOk"));
  EXPECT_NEAR(Eval<float>("sizeX"), 9.0f, 1e-5);
}

}  // namespace
}  // namespace qz::engine::testing
