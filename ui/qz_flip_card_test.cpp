/*
 * Wakes cards in a small simulated engine, drives them with a scripted pointer and compares the
 * mesh they show with the flat shape they keep. A test gets its card from MakeCard, then uses
 * Press, MoveTo and Release, which each run one frame so that the card can react. Shown reads the
 * vertices now in the filter's mesh, and Flat compares them with the card's _ver. Some tests call
 * FoldStep directly instead, to check the curl's numbers without a pointer. The engine is one
 * shared instance, so the fixture resets it before and after each test.
 */
#include "ui/qz_flip_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_classes.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer.h"
#include "engine/assets/shader.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace Tools {
namespace {

using qz::engine::BoxCollider;
using qz::engine::Camera;
using qz::engine::Color;
using qz::engine::Color32;
using qz::engine::Engine;
using qz::engine::Handle;
using qz::engine::LogCapture;
using qz::engine::LogType;
using qz::engine::Material;
using qz::engine::MeshFilter;
using qz::engine::MeshRenderer;
using qz::engine::ObjectHandle;
using qz::engine::Shader;
using qz::engine::Texture2D;
using qz::engine::Vector2;
using qz::engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// An 800 x 800 screen and an orthographic camera 10 units above the card looking down (screen x =
// local x, screen y = local z), 50 pixels per unit with the card's centre at (400, 400).
class QZFlipCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    qz::engine::RegisterAssetClasses();
    Engine::Get().screen().SetSize(800, 800);
    auto camObject = Engine::Get().CreateObject("CardCamera");
    camObject->transform().SetPosition({0, 10, 0});
    camObject->transform().SetEulerAngles({90, 0, 0});
    camera = camObject->AddComponent<Camera>();
    // orthographicSize is half the height of the view, so 8 shows 16 units on 800 pixels: the 50
    // pixels per unit that ScreenOf has built in. A change to this size or to the screen's must be
    // carried into ScreenOf.
    camera->orthographicSize = 8;
  }
  void TearDown() override { Engine::Reset(); }

  // A card as its template makes it: filter, renderer with three materials, collider, and the
  // component's fields set before it wakes.
  Handle<QZFlipCard> MakeCard(int xs = 10, int zs = 14, bool screen = true, bool collider = true,
                              std::string cameraName = "CardCamera") {
    auto o = Engine::Get().CreateObject("Card");
    // The object stays inactive while it is put together, because the wake builds the mesh from
    // the fields set below; on an active object the card would wake before they had their values.
    o->SetActive(false);
    o->AddComponent<MeshFilter>();
    auto r = o->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>(Shader::Find("Standard"), "CardMat");
    // One material fills all three slots, yet setCardPoint gives each slot its own texture, so it
    // has to work on the renderer's copies and not on this shared one.
    r->SetSharedMaterials({m, m, m});
    if (collider) o->AddComponent<BoxCollider>();
    auto card = o->AddComponent<QZFlipCard>();
    card->cameraName = std::move(cameraName);
    card->x_count = xs;
    card->z_count = zs;
    card->is_createMesh = true;
    card->R = 1;
    card->is_screne = screen;
    // The card wakes inside this call: mesh, collider size and camera lookup are done when it
    // returns. A LogCapture that is to see the wake's messages must exist before MakeCard is
    // called.
    o->SetActive(true);
    return card;
  }
  // Local (-4, -6) becomes pixel (200, 100).
  static Vector2 ScreenOf(float x, float z) { return {400 + 50 * x, 400 + 50 * z}; }
  // The input is set first and the frame runs after it, here as in MoveTo and Release. Press, drag
  // and release thus reach the card in separate frames, and the drag has a start point to measure
  // its movement from.
  void Press(float x, float z) {
    const Vector2 p = ScreenOf(x, z);
    Engine::Get().input().Press(p.x, p.y);
    Engine::Get().Step(kFrame);
  }
  void MoveTo(float x, float z) {
    const Vector2 p = ScreenOf(x, z);
    Engine::Get().input().Move(p.x, p.y);
    Engine::Get().Step(kFrame);
  }
  void Release() {
    Engine::Get().input().Release();
    Engine::Get().Step(kFrame);
  }
  // The reference leads into the filter's mesh and is no snapshot. A test that compares two
  // moments must copy the list, as bentA and bent do.
  static const std::vector<Vector3>& Shown(const QZFlipCard& c) {
    return c.gameObject()->GetComponent<MeshFilter>()->sharedMesh()->vertices();
  }
  // _ver holds the unbent shape, which folding leaves alone. The sizes are compared first because
  // the loop uses one index for both lists.
  static bool Flat(const QZFlipCard& c) {
    const auto& v = Shown(c);
    if (v.size() != c._ver.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!(v[i] == c._ver[i])) return false;
    }
    return true;
  }
  // Kept so that a test can destroy the camera after a card has already found it.
  Handle<Camera> camera;
};

TEST_F(QZFlipCardTest, WakeBuildsTheTwoSidedGridAndSizesTheCollider) {
  auto card = MakeCard(10, 14);
  ASSERT_EQ(card->_ver.size(), 280u);
  EXPECT_EQ(card->_ver.front(), Vector3(-4.5f, 0, -6.5f));
  EXPECT_EQ(card->_ver[139], Vector3(4.5f, 0, 6.5f));
  EXPECT_EQ(card->_ver[140], Vector3(-4.5f, 0, -6.5f)) << "the back copy at the same place";
  EXPECT_EQ(card->v1, Vector3(-4.5f, 0, 6.5f));
  EXPECT_EQ(card->v2, Vector3(4.5f, 0, 6.5f));
  EXPECT_EQ(card->v3, Vector3(4.5f, 0, -6.5f));
  EXPECT_EQ(card->v4, Vector3(-4.5f, 0, -6.5f));
  EXPECT_EQ(card->GetComponent<BoxCollider>()->size, Vector3(9, 0.02f, 13));

  // Front: the left half of the texture; back: the right half, mirrored.
  EXPECT_EQ(card->_uv[1], Vector2(0.5f / 9, 0));
  // On the back, u falls from 1 to 0.5 as x grows. The half turn about z that ends a full squeeze
  // reverses x, so u then rises from left to right again.
  EXPECT_EQ(card->_uv[140 + 1], Vector2(1 - 0.5f / 9, 0));
  EXPECT_EQ(card->_uv[139], Vector2(0.5f, 1));
  // 12 indices per cell; the first cell's front pair, and its back pair in the second half.
  ASSERT_EQ(card->_tri.size(), 12u * 9 * 13);
  // The front's indices fill the first 1404 / 2 = 702 entries and the back's the rest. The back
  // pair covers the same cell in the opposite winding (140, 151, 150 against 0, 10, 11), which is
  // what points its normals to -y.
  EXPECT_EQ(std::vector<int>(card->_tri.begin(), card->_tri.begin() + 6), (std::vector<int>{0, 10, 11, 0, 11, 1}));
  EXPECT_EQ(std::vector<int>(card->_tri.begin() + 702, card->_tri.begin() + 708),
            (std::vector<int>{140, 151, 150, 140, 141, 151}));

  const auto mesh = card->GetComponent<MeshFilter>()->sharedMesh();
  // The filter must show the very mesh the card keeps in _mesh, or a fold written to one would not
  // appear in the other.
  ASSERT_EQ(mesh, card->_mesh);
  EXPECT_EQ(mesh->normals()[0], Vector3(0, 1, 0)) << "the front faces +y";
  EXPECT_EQ(mesh->normals()[140], Vector3(0, -1, 0)) << "the back faces -y";
  EXPECT_EQ(mesh->bounds().size(), Vector3(9, 0, 13));
  EXPECT_TRUE(camera->gameObject() == card->_camera->gameObject());
}

// From each corner's quarter, a drag across the whole card bends every vertex; the release turns
// the card over and ends screen mode.
TEST_F(QZFlipCardTest, SqueezingFromEachCornerTurnsTheCardOver) {
  struct Case {
    const char* corner;
    Vector2 press;  // local x, z
    Vector2 drag;   // pointer movement, local units
    int cornerVertex;  // the grid vertex at that corner (10 x 14)
  } cases[] = {
      {"v4 (lower left)", {-4, -6}, {9.5f, 13.5f}, 0},
      {"v1 (upper left)", {-4, 6}, {9.5f, -13.5f}, 130},
      {"v3 (lower right)", {4, -6}, {-9.5f, 13.5f}, 9},
      {"v2 (upper right)", {4, 6}, {-9.5f, -13.5f}, 139},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    auto card = MakeCard();
    Press(c.press.x, c.press.y);
    EXPECT_TRUE(card->is_moust);
    EXPECT_TRUE(Flat(*card)) << "a press alone bends nothing";

    // A first small pull lifts the corner only.
    MoveTo(c.press.x + c.drag.x * 0.1f, c.press.y + c.drag.y * 0.1f);
    // The fold line crosses the end of the pull at right angles to it, and the vertices behind it
    // bend. From v4 this pull is (0.95, 1.35), so the line passes close to that corner.
    EXPECT_GT(Shown(*card)[static_cast<std::size_t>(c.cornerVertex)].y, 0.0f);
    // 279 - 140 - n is 139 - n, the front vertex diagonally across: 0 pairs with 139, and 130 with
    // 9.
    EXPECT_EQ(Shown(*card)[static_cast<std::size_t>(279 - 140 - c.cornerVertex)].y, 0.0f) << "the opposite corner stays";
    EXPECT_GT(card->vCount, 0);
    // 276 is the turn-over limit of this grid, 2 * floor(140 * 99 / 100), so a release at this
    // point would let the card fall back.
    EXPECT_LT(card->vCount, 276);

    // The pull counts from the corner and not from the press: from v4 it ends at (-4.5 + 9.5, -6.5
    // + 13.5) = (5, 7), beyond the far corner (4.5, 6.5). That puts all 280 vertices behind the
    // fold line.
    MoveTo(c.press.x + c.drag.x, c.press.y + c.drag.y);
    EXPECT_EQ(card->vCount, 280);
    Release();
    EXPECT_FALSE(card->is_screne);
    EXPECT_FALSE(card->is_moust);
    EXPECT_EQ(card->gameObject()->transform().eulerAngles(), Vector3(0, 0, 180));
    EXPECT_TRUE(Flat(*card)) << "it lies flat again";
    // Without this the card would still be there to react to the next case's pointer.
    Engine::Get().DestroyImmediate(card->gameObject());
  }
}

// A pull of (2, 2) bends only the vertices near v4, far fewer than the 276 that must be exceeded,
// so the release flattens the card without rotating it or leaving screen mode.
TEST_F(QZFlipCardTest, AShortSqueezeFallsBackFlatAndStaysInScreenMode) {
  auto card = MakeCard();
  Press(-4, -6);
  MoveTo(-2, -4);
  EXPECT_FALSE(Flat(*card));
  Release();
  EXPECT_TRUE(Flat(*card));
  EXPECT_TRUE(card->is_screne);
  EXPECT_EQ(card->gameObject()->transform().eulerAngles(), Vector3(0, 0, 0));
}

TEST_F(QZFlipCardTest, TheFoldStartsAtTheQuartersCornerWhereverThePressWas) {
  auto a = MakeCard();
  Press(-4, -6);
  // Both presses lie in v4's quarter and both pulls are (2, 3), so the two folds must agree vertex
  // by vertex. The first result is copied because its card is destroyed before the second one is
  // made.
  MoveTo(-4 + 2, -6 + 3);
  const auto bentA = Shown(*a);
  Release();
  Engine::Get().DestroyImmediate(a->gameObject());

  auto b = MakeCard();
  Press(-0.5f, -0.5f);
  MoveTo(-0.5f + 2, -0.5f + 3);
  const auto& bentB = Shown(*b);
  ASSERT_EQ(bentA.size(), bentB.size());
  for (std::size_t i = 0; i < bentA.size(); ++i) ASSERT_EQ(bentA[i], bentB[i]) << "vertex " << i;
}

// Movement is measured from the press: (-1, -6) is a pull of (3, 0) and is skipped, while (-3, -5)
// is (1, 1) and folds. Going back to the press is skipped too, which does not flatten the card;
// that is left to the release.
TEST_F(QZFlipCardTest, AMoveAlongTheStartsRowOrBackToTheStartChangesNothing) {
  auto card = MakeCard();
  Press(-4, -6);
  MoveTo(-1, -6);
  EXPECT_TRUE(Flat(*card)) << "same z as the start";
  EXPECT_EQ(card->vCount, 0);
  MoveTo(-3, -5);
  const auto bent = Shown(*card);
  ASSERT_FALSE(Flat(*card));
  MoveTo(-4, -6);
  EXPECT_EQ(Shown(*card), bent) << "back at the start: the last fold stays as it was";
}

TEST_F(QZFlipCardTest, TheTurnOverThresholdIsNinetyNinePercentOfTheGrid) {
  // 10 x 10: 2 x floor(100 x 99 / 100) = 198 of the 200 vertices.
  struct Case {
    int bent;
    bool turns;
  } cases[] = {{198, false}, {199, true}, {200, true}};
  for (const auto& c : cases) {
    auto card = MakeCard(10, 10);
    Press(-4, -4);
    // The count is written directly because no drag could give 199: the two faces of a grid point
    // bend together, so a fold counts in twos. The odd value shows that the limit is strict, with
    // 198 falling back and the very next count turning.
    card->vCount = c.bent;  // as the last fold step left it
    Release();
    EXPECT_EQ(card->is_screne, !c.turns) << c.bent;
    Engine::Get().DestroyImmediate(card->gameObject());
  }
}

TEST_F(QZFlipCardTest, ATapDoesNotTurnTheCardWithAnEarlierDragsCount) {
  auto card = MakeCard(10, 14, false);
  // Card mode: the player bends the whole card, which never turns it there.
  Press(-4.4f, -6.4f);
  MoveTo(4.4f, 6.4f);
  // 278 is above this grid's limit of 276, so the tap below would turn the card over if this count
  // were still in force at its release.
  EXPECT_EQ(card->vCount, 278) << "all but the far corner's two";
  Release();
  EXPECT_TRUE(Flat(*card));
  // The game switches to screen mode; a tap must not turn the card over.
  card->is_screne = true;
  Press(0, 0);
  Release();
  EXPECT_TRUE(card->is_screne);
}

TEST_F(QZFlipCardTest, CardModeBendsOnlyWhileThePointerIsOnTheCard) {
  auto card = MakeCard(10, 14, false);
  Press(-3, -5);
  EXPECT_TRUE(card->is_moust);
  // The collider is 0.02 thick around y = 0, which puts its top face at 0.01.
  EXPECT_NEAR(card->start_moust.y, 0.01f, 1e-5) << "the hit point on the collider's top";
  MoveTo(-2, -4);
  EXPECT_FALSE(Flat(*card));
  EXPECT_GT(Shown(*card)[0].y, 0.0f) << "the corner nearest the drag lifts";

  // The card reaches only to 4.5 in x and 6.5 in z. Leaving it ends the drag in that same frame
  // and flattens the mesh, without waiting for the release.
  MoveTo(7, 7);  // off the card, still held
  EXPECT_TRUE(Flat(*card));
  EXPECT_FALSE(card->is_moust);
  MoveTo(-2, -3);  // back on, still held: no drag until a new press
  EXPECT_TRUE(Flat(*card));
  Release();
  Press(-2, -3);
  MoveTo(-1, -2);
  EXPECT_FALSE(Flat(*card));
  Release();
  EXPECT_TRUE(Flat(*card));
  EXPECT_FALSE(card->is_screne) << "card mode never turns it";
  EXPECT_EQ(card->gameObject()->transform().eulerAngles(), Vector3(0, 0, 0));
}

TEST_F(QZFlipCardTest, TheCurlLiftsTwoRadiiAtHalfATurnAndLeavesTheFarSideFlat) {
  auto card = MakeCard(10, 14);
  // A straight pull of pi units up from v4: row 0 is pi into the bend (half a turn), row 4 short of
  // the fold line.
  const float L = std::acos(-1.0f);
  // Called directly so that the pull is exactly pi long. With R = 1 an arc of pi is half a turn,
  // which puts row 0 at the top of the cylinder.
  card->FoldStep(card->v4, card->v4 + Vector3(0, 0, L));
  const auto& v = Shown(*card);
  EXPECT_NEAR(v[0].y, 2.0f, 1e-3) << "height 2R";
  EXPECT_NEAR(v[0].z, -6.5f + L, 1e-3) << "moved back pi R to the fold line";
  // Row 3 lies pi - 3, about 0.14, behind the fold line. A vertex at distance d has the height R +
  // R * sin(d / R - pi / 2), which is about 0.01 here and 2R for row 0, where d is pi.
  EXPECT_NEAR(v[30].y, 1.0f + std::sin((L - 3.0f) - L / 2), 1e-3) << "row 3 just onto the cylinder";
  EXPECT_EQ(v[40].y, 0.0f) << "row 4 is not bent";
  EXPECT_EQ(card->vCount, 80) << "rows 0 to 3, both faces";
  EXPECT_EQ(card->_ver[0], Vector3(-4.5f, 0, -6.5f)) << "the flat shape is kept";
}

TEST_F(QZFlipCardTest, ARadiusThatIsNotPositiveCurlsNothingAndNeverGivesNaN) {
  // Zero and NaN are the hard cases: an arc divided by a zero radius is not finite, and NaN fails
  // every ordered comparison, so a check written as R <= 0 would let it through.
  for (float r : {0.0f, -0.0f, -1.0f, std::nanf("")}) {
    auto card = MakeCard(10, 14);
    card->R = r;
    card->FoldStep(card->v4, card->v4 + Vector3(2, 0, 3));
    // The vertices behind the line still count as bent although their height stays 0.
    EXPECT_GT(card->vCount, 0) << r;
    for (const Vector3& v : Shown(*card)) {
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.z)) << r;
      ASSERT_EQ(v.y, 0.0f) << r;
    }
    EXPECT_TRUE(std::isfinite(card->_mesh->bounds().size().x)) << r;
    Engine::Get().DestroyImmediate(card->gameObject());
  }
}

TEST_F(QZFlipCardTest, EachFoldStepWritesTheSlopeToTheLog) {
  LogCapture capture;
  auto card = MakeCard();
  // The slope is z over x, here 1 / 2. The next pull has no x to divide by and logs -1000000
  // instead, and the last has a slope of 0, which is replaced by a tiny positive one.
  card->FoldStep({0, 0, 0}, {2, 0, 1});
  card->FoldStep({0, 0, 0}, {0, 0, 1});
  card->FoldStep({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(capture.Contains(LogType::Log, "mLx:0.5"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "mLx:-1000000"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "mLx:1E-05")) << "a flat slope becomes 0.00001";
}

// Types 0 and 1 colour both point materials red, 2 and 3 black, and 4 leaves their colour alone
// while still setting all three textures.
TEST_F(QZFlipCardTest, SetCardPointPicksTexturesAndColoursThePointsBySuit) {
  struct Case {
    int type;
    bool changesColour;
    Color32 colour;
  } cases[] = {
      {0, true, {255, 0, 0, 255}}, {1, true, {255, 0, 0, 255}}, {2, true, {0, 0, 0, 255}},
      {3, true, {0, 0, 0, 255}},   {4, false, {10, 20, 30, 255}},
  };
  for (const auto& c : cases) {
    auto card = MakeCard();
    for (int i = 0; i < 5; ++i) card->TcardType.push_back(std::make_shared<Texture2D>(2, 2));
    for (int i = 0; i < 14; ++i) {
      card->TcardPoint_up.push_back(std::make_shared<Texture2D>(2, 2));
      card->TcardPoint_down.push_back(std::make_shared<Texture2D>(2, 2));
    }
    auto r = card->GetComponent<MeshRenderer>();
    // This start colour belongs to no suit, so a material that setCardPoint left alone can be told
    // from one it painted.
    for (auto& m : r->materials()) m->SetColor(Color32{10, 20, 30, 255});
    card->setCardPoint(c.type, 5);
    const auto mats = r->materials();
    EXPECT_EQ(mats[0]->mainTexture(), card->TcardType[static_cast<std::size_t>(c.type)]) << c.type;
    EXPECT_EQ(mats[1]->mainTexture(), card->TcardPoint_up[5]) << c.type;
    EXPECT_EQ(mats[2]->mainTexture(), card->TcardPoint_down[5]) << c.type;
    EXPECT_EQ(mats[1]->color(), c.colour) << c.type;
    EXPECT_EQ(mats[2]->color(), c.colour) << c.type;
    EXPECT_EQ(mats[0]->color(), (Color32{10, 20, 30, 255})) << "the face keeps its colour";
    EXPECT_FALSE(r->sharedMaterials()[1]->mainTexture()) << "only the renderer's own copies change";
    Engine::Get().DestroyImmediate(card->gameObject());
  }
}

TEST_F(QZFlipCardTest, SetCardPointRefusesWhatItCannotShowAndChangesNothing) {
  auto card = MakeCard();
  card->TcardType = {std::make_shared<Texture2D>(2, 2)};
  card->TcardPoint_up = {std::make_shared<Texture2D>(2, 2)};
  card->TcardPoint_down = {};
  EXPECT_THROW(card->setCardPoint(1, 0), std::out_of_range) << "card type past TcardType";
  // Type 0 and the upper point texture both exist in this call; only the lower list is too short.
  // That material 0 has no texture afterwards shows that all the indices are checked before
  // anything is assigned.
  EXPECT_THROW(card->setCardPoint(0, 0), std::out_of_range) << "point past TcardPoint_down";
  EXPECT_THROW(card->setCardPoint(-1, 0), std::out_of_range);
  auto r = card->GetComponent<MeshRenderer>();
  EXPECT_FALSE(r->materials()[0]->mainTexture());
  r->SetSharedMaterials({r->sharedMaterial(), r->sharedMaterial()});
  card->TcardPoint_down = {std::make_shared<Texture2D>(2, 2)};
  // A try block is used because the message is checked as well as the type. The lists now hold
  // index 0, which leaves the number of materials as the only reason to refuse.
  try {
    card->setCardPoint(0, 0);
    ADD_FAILURE() << "two materials accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "QZFlipCard.setCardPoint: the card's Renderer has 2 materials, 3 are needed");
  }
}

TEST_F(QZFlipCardTest, WithoutItsCameraTheCardIgnoresThePointer) {
  // Made before the card, since the warning is logged during the wake.
  LogCapture capture;
  auto card = MakeCard(10, 14, true, true, "NoSuchCamera");
  EXPECT_TRUE(capture.Contains(LogType::Warning, "no camera named \"NoSuchCamera\""));
  Press(-4, -6);
  MoveTo(5, 7);
  Release();
  EXPECT_FALSE(card->is_moust);
  EXPECT_TRUE(card->is_screne);
  EXPECT_TRUE(Flat(*card));

  // A camera destroyed after the wake: the same.
  auto other = MakeCard(10, 14, false);
  // The card found this camera when it woke, so its handle goes stale here. The following frames
  // must notice that and must not log an exception.
  Engine::Get().DestroyImmediate(camera->gameObject());
  Press(-4, -6);
  MoveTo(-3, -5);
  EXPECT_TRUE(Flat(*other));
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

// Card mode finds the pointer's place by hitting the collider, so without one a press never starts
// a drag. The wake only warns, and the same card still folds in screen mode.
TEST_F(QZFlipCardTest, WithoutItsColliderCardModeNeverFindsTheCard) {
  LogCapture capture;
  auto card = MakeCard(10, 14, false, false);
  EXPECT_TRUE(capture.Contains(LogType::Warning, "has no BoxCollider"));
  Press(-3, -5);
  MoveTo(-2, -4);
  EXPECT_FALSE(card->is_moust);
  EXPECT_TRUE(Flat(*card));
  Release();
  card->is_screne = true;  // screen mode needs no collider
  Press(-4, -6);
  MoveTo(-2, -4);
  EXPECT_FALSE(Flat(*card));
  EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}

// One column of points forms no cell, so there is nothing to build. The wake's exception ends up
// in the log and does not leave MakeCard, which is why the test can go on using the card.
TEST_F(QZFlipCardTest, CountsBelowTwoAreAWakeErrorAndTheCardThenDoesNothing) {
  LogCapture capture;
  auto card = MakeCard(1, 14);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "x_count and z_count must be at least 2"));
  EXPECT_FALSE(card->_mesh);
  Press(0, 0);
  MoveTo(1, 1);
  Release();
  EXPECT_FALSE(card->is_moust) << "no mesh: the pointer is ignored";
}

// is_createMesh is not set, so the wake takes the filter's four vertices as the flat shape and the
// corner points stay at zero. The pull of (1, 1) is therefore measured from the origin.
TEST_F(QZFlipCardTest, WithoutABuiltMeshItFoldsTheFiltersOwnMeshAroundTheOrigin) {
  auto o = Engine::Get().CreateObject("Card");
  o->SetActive(false);
  auto mesh = std::make_shared<qz::engine::Mesh>();
  mesh->SetVertices({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}});
  o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  auto card = o->AddComponent<QZFlipCard>();
  card->cameraName = "CardCamera";
  card->R = 1;
  card->is_screne = true;
  o->SetActive(true);
  EXPECT_EQ(card->_ver.size(), 4u);
  EXPECT_EQ(card->v1, Vector3::zero);
  EXPECT_NE(card->_mesh, mesh) << "the filter's own copy";
  Press(-0.5f, -0.5f);
  MoveTo(0.5f, 0.5f);
  EXPECT_FALSE(Flat(*card));
  EXPECT_EQ(mesh->vertices()[0], Vector3(-1, 0, -1)) << "the template's mesh is untouched";
}

}  // namespace
}  // namespace Tools
