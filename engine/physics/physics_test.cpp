/*
 * Casts one downward ray at unit boxes placed along y and checks which of them Physics reports,
 * and in what order, as a collider is disabled and its object switched off and on.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // A unit box at height y.
  Handle<BoxCollider> Box(const char* name, float y) {
    auto o = Engine::Get().CreateObject(name);
    o->transform().SetPosition({0, y, 0});
    return o->AddComponent<BoxCollider>();
  }
  const Ray down{{0, 100, 0}, {0, -1, 0}};
};

TEST_F(PhysicsTest, TheNearestEnabledActiveColliderIsHit) {
  auto low = Box("low", 0);
  auto high = Box("high", 10);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.collider.Get(), high.Get());
  // The upper box spans y from 9.5 to 10.5, so from y = 100 its top is 89.5 away.
  EXPECT_FLOAT_EQ(hit.distance, 89.5f);

  high->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.collider.Get(), low.Get()) << "a disabled collider is passed by";
  high->SetEnabled(true);
  high->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.collider.Get(), low.Get()) << "so is one on an inactive object";

  // Only the lower box is active here; its top at y = 0.5 is 99.5 away, just beyond 99.
  EXPECT_FALSE(Physics::Raycast(down, hit, 99.0f)) << "out of reach";
  EXPECT_EQ(Physics::RaycastAll(down).size(), 1u);
  high->gameObject()->SetActive(true);
  const auto all = Physics::RaycastAll(down);
  ASSERT_EQ(all.size(), 2u);
  // The lower box was made first, so this order can come only from sorting by distance.
  EXPECT_EQ(all[0].collider.Get(), high.Get());
  EXPECT_EQ(all[1].collider.Get(), low.Get());
}

TEST_F(PhysicsTest, AnEmptySceneHitsNothingAndLeavesTheHitAlone) {
  RaycastHit hit;
  // A value no miss would produce, to show that the caller's hit is not touched.
  hit.distance = 7;
  EXPECT_FALSE(Physics::Raycast(down, hit, 1000));
  EXPECT_EQ(hit.distance, 7);
}

}  // namespace
}  // namespace qz::engine
