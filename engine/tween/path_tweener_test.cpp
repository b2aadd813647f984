/*
 * Drives path tweens through the DOTween factories and the fixture's Frame steps, then compares
 * the transform's position and forward direction with points worked out by hand. Most tests set a
 * linear ease, so that seconds map directly to distance along the path. Together they cover even
 * speed, the starting point, look-ahead, curves, loops and refused input.
 */
#include "engine/tween/path_tweener.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/tween/tween_test_support.h"

namespace DG::Tweening {
namespace {

using qz::engine::Transform;
using qz::engine::Vector3;

// Compares each component separately, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class PathTweenerTest : public TweenTest {};

// From (0,0,0) along x to (3,0,0), then up to (3,4,0): 7 units in 7 seconds, one unit a second.
TEST_F(PathTweenerTest, ALinearPathIsTravelledAtAnEvenSpeed) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalPath(box, {{3, 0, 0}, {3, 4, 0}}, 7.0f);
  tw->SetEase(Ease::Linear);
  const Vector3 expected[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {3, 4, 0}};
  for (const Vector3& p : expected) {
    Frame(1.0f);
    ExpectNear(box.localPosition(), p);
  }
  EXPECT_FLOAT_EQ(tw->PathLength(), 7.0f);
  // The seventh second completes the tween, after which it no longer counts as active.
  EXPECT_FALSE(tw->IsActive());
}

TEST_F(PathTweenerTest, ThePathStartsWhereTheTargetStandsAndRelativeWaypointsAreOffsets) {
  Transform& parent = NewTransform("Parent");
  parent.SetPosition({100, 0, 0});
  Transform& world = NewTransform("World");
  world.SetParent(qz::engine::Handle<Transform>::From(&parent), false);
  world.SetLocalPosition({0, 2, 0});  // world (100, 2, 0)
  Transform& rel = NewTransform("Rel");
  rel.SetLocalPosition({5, 5, 0});
  auto a = DOTween::DOPath(world, {{104, 2, 0}}, 1.0f);
  // Offsets from (5,5,0) give the points (5,5,0), (7,5,0), (7,7,0): 4 units in 4 seconds. After
  // 0.5 s the target is at x = 5.5; after 3 s it has gone 2 along x and 1 up, to (7,6,0).
  auto b = DOTween::DOLocalPath(rel, {{2, 0, 0}, {2, 2, 0}}, 4.0f);
  b->SetRelative();
  for (auto* t : {static_cast<Tween*>(a.get()), static_cast<Tween*>(b.get())}) t->SetEase(Ease::Linear);
  Frame(0.5f);
  ExpectNear(world.position(), {102, 2, 0});
  // The parent stands at x = 100, so a world path has to come out as a different local position.
  ExpectNear(world.localPosition(), {2, 2, 0});
  ExpectNear(rel.localPosition(), {5.5f, 5, 0});
  Frame(2.5f);
  ExpectNear(rel.localPosition(), {7, 6, 0});
}

// Look-ahead 0.5 of a 7-unit path: at (1,0,0) the target faces the point 3.5 units on, (3,1.5,0);
// at the end it faces along the last stretch, straight up.
TEST_F(PathTweenerTest, LookAheadFacesAPointFurtherAlongThePath) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalPath(box, {{3, 0, 0}, {3, 4, 0}}, 7.0f);
  tw->SetEase(Ease::Linear);
  tw->SetLookAt(0.5f);
  Frame(1.0f);
  ExpectNear(box.forward(), Vector3(2, 1.5f, 0).normalized());
  Frame(3.0f);  // (3,1,0), looking at the end (3,4,0)
  ExpectNear(box.forward(), {0, 1, 0});
  // The point ahead now equals the position, so the direction runs from the path's half,
  // (3,0.5,0), to its end, (3,4,0).
  Frame(3.0f);
  ExpectNear(box.localPosition(), {3, 4, 0});
  ExpectNear(box.forward(), {0, 1, 0});
}

TEST_F(PathTweenerTest, LookAheadIsKeptInsideThePath) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalPath(box, {{0, 0, 4}}, 1.0f);
  tw->SetLookAt(0.0f);  // a tiny step ahead: along the path
  EXPECT_FLOAT_EQ(tw->lookAhead(), 0.0001f);
  tw->SetLookAt(3.0f);
  EXPECT_FLOAT_EQ(tw->lookAhead(), 0.9999f);
  EXPECT_THROW(tw->SetLookAt(std::nanf("")), std::invalid_argument);
  // Turned away from z first, because an unrotated target would already face (0,0,1) and the check
  // would prove nothing.
  box.SetLocalEulerAngles({0, 90, 0});
  Frame(0.5f);
  ExpectNear(box.forward(), {0, 0, 1});
}

TEST_F(PathTweenerTest, ACurvedPathPassesThroughItsWaypoints) {
  Transform& box = NewTransform();
  auto tw = DOTween::DOLocalPath(box, {{1, 1, 0}, {2, 0, 0}}, 2.0f, PathType::CatmullRom);
  tw->SetEase(Ease::Linear);
  Frame(0.5f);
  // A quarter of the length is done here; the straight line would have y = 0.5 at its own middle.
  EXPECT_GT(box.localPosition().y, 0.5f);  // bows out beyond the straight line to (1,1)
  Frame(0.5f);
  // The looser tolerance allows for a length measured along sampled chords instead of the true
  // curve.
  ExpectNear(box.localPosition(), {1, 1, 0}, 1e-3f);  // half the length of a symmetric curve
  Frame(1.0f);
  ExpectNear(box.localPosition(), {2, 0, 0});
}

TEST_F(PathTweenerTest, LoopsRunThePathBackOrMoveItOn) {
  struct Case { const char* name; LoopType type; Vector3 after3; };
  const Case cases[] = {
      {"yoyo", LoopType::Yoyo, {2, 0, 0}},          // 1 s back from (4,0,0)
      {"incremental", LoopType::Incremental, {6, 0, 0}},  // the second run starts at (4,0,0)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& box = NewTransform();
    auto tw = DOTween::DOLocalPath(box, {{4, 0, 0}}, 2.0f);
    tw->SetEase(Ease::Linear);
    tw->SetLoops(2, c.type);
    // One frame of 3 s crosses the loop boundary at 2 s and lands 1 s into the second run, at 2
    // units a second: 4 - 2 = 2 for yoyo, 4 + 2 = 6 for incremental.
    Frame(3.0f);
    ExpectNear(box.localPosition(), c.after3);
  }
}

TEST_F(PathTweenerTest, BadPathsAreRefused) {
  Transform& box = NewTransform();
  EXPECT_THROW(DOTween::DOLocalPath(box, {}, 1.0f), std::invalid_argument);
  EXPECT_THROW(DOTween::DOPath(box, {{std::nanf(""), 0, 0}}, 1.0f), std::invalid_argument);
  // The waypoint is valid here, so the negative duration alone causes the refusal.
  EXPECT_THROW(DOTween::DOPath(box, {{1, 0, 0}}, -1.0f), std::invalid_argument);
}

}  // namespace
}  // namespace DG::Tweening
