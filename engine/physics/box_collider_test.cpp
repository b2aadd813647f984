/*
 * Checks BoxCollider against rays and bounds worked out by hand. A table drives the ray test: each
 * row poses a fresh object, gives its box the same size and compares the hit with the expected
 * one. A second test checks the world bounds of a box that is off centre and turned.
 */
#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

class BoxColliderTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// The half height is 0.01, so a ray from y = 10 meets the top after 9.99 and a reach of 9.9 falls
// short. A y scale of 100 lifts the top to 1, giving 9. A quarter turn about y lays the side of 13
// along x, so x = 6 hits although the unturned half width is 4.5.
TEST_F(BoxColliderTest, RaysMeetTheBoxWhereItsTransformPutsIt) {
  // A 9 x 0.02 x 13 card, as the squeeze sizes it, under different poses.
  struct Case {
    const char* what;
    Vector3 position, euler, scale;
    Ray ray;
    float maxDistance;
    bool hits;
    // The point, normal and distance are compared only when `hits` is true; rows that miss leave
    // them empty.
    Vector3 point, normal;
    float distance;
  } cases[] = {
      {"straight down onto the top", {}, {}, {1, 1, 1}, Ray({1, 10, 2}, {0, -1, 0}), 1000, true, {1, 0.01f, 2}, {0, 1, 0}, 9.99f},
      {"from below onto the bottom", {}, {}, {1, 1, 1}, Ray({1, -10, 2}, {0, 1, 0}), 1000, true, {1, -0.01f, 2}, {0, -1, 0}, 9.99f},
      {"past the edge", {}, {}, {1, 1, 1}, Ray({4.6f, 10, 0}, {0, -1, 0}), 1000, false, {}, {}, 0},
      {"pointing away", {}, {}, {1, 1, 1}, Ray({1, 10, 2}, {0, 1, 0}), 1000, false, {}, {}, 0},
      {"short of it", {}, {}, {1, 1, 1}, Ray({1, 10, 2}, {0, -1, 0}), 9.9f, false, {}, {}, 0},
      {"from the side", {}, {}, {1, 1, 1}, Ray({-20, 0, 0}, {1, 0, 0}), 1000, true, {-4.5f, 0, 0}, {-1, 0, 0}, 15.5f},
      {"moved", {0, 0, 100}, {}, {1, 1, 1}, Ray({0, 10, 106}, {0, -1, 0}), 1000, true, {0, 0.01f, 106}, {0, 1, 0}, 9.99f},
      {"turned over (0, 0, 180)", {}, {0, 0, 180}, {1, 1, 1}, Ray({-1, 10, 2}, {0, -1, 0}), 1000, true, {-1, 0.01f, 2}, {0, 1, 0}, 9.99f},
      {"turned a quarter about y: x and z swap", {}, {0, 90, 0}, {1, 1, 1}, Ray({6, 10, 0}, {0, -1, 0}), 1000, true, {6, 0.01f, 0}, {0, 1, 0}, 9.99f},
      {"scaled up: world distances", {}, {}, {1, 100, 1}, Ray({0, 10, 0}, {0, -1, 0}), 1000, true, {0, 1, 0}, {0, 1, 0}, 9},
      {"starting inside", {}, {}, {1, 1, 1}, Ray({0, 0, 0}, {0, -1, 0}), 1000, false, {}, {}, 0},
      {"slanted", {}, {}, {1, 1, 1}, Ray({-10, 10.01f, 0}, {1, -1, 0}), 1000, true, {0, 0.01f, 0}, {0, 1, 0}, 14.142136f},
  };
  for (const auto& c : cases) {
    auto o = Engine::Get().CreateObject("card");
    o->transform().SetPosition(c.position);
    o->transform().SetEulerAngles(c.euler);
    o->transform().SetLocalScale(c.scale);
    auto box = o->AddComponent<BoxCollider>();
    box->size = {9, 0.02f, 13};
    RaycastHit hit;
    // A wrong outcome ends the whole test here, while the checks below report and go on; `what`
    // names the row.
    ASSERT_EQ(box->Raycast(c.ray, hit, c.maxDistance), c.hits) << c.what;
    if (c.hits) {
      EXPECT_EQ(hit.point, c.point) << c.what;
      EXPECT_EQ(hit.normal, c.normal) << c.what;
      EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.what;
      EXPECT_EQ(hit.collider.Get(), box.Get()) << c.what;
    }
    Engine::Get().DestroyImmediate(o);
  }
}

// The quarter turn takes the local centre (1, 0, 0) to (0, 0, -1), and adding the position (1, 2,
// 3) gives (1, 2, 2). The x and z sizes swap, so 4 x 2 x 6 becomes 6 x 2 x 4.
TEST_F(BoxColliderTest, BoundsAreTheWorldBoxAroundTheShape) {
  auto o = Engine::Get().CreateObject("card");
  o->transform().SetPosition({1, 2, 3});
  o->transform().SetEulerAngles({0, 90, 0});
  auto box = o->AddComponent<BoxCollider>();
  box->center = {1, 0, 0};
  box->size = {4, 2, 6};
  const Bounds b = box->bounds();
  EXPECT_EQ(b.center, Vector3(1, 2, 2));
  EXPECT_EQ(b.size(), Vector3(6, 2, 4));
}

}  // namespace
}  // namespace qz::engine
