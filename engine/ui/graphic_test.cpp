/*
 * Checks when a Graphic rebuilds its mesh and what ends up in it, along with its canvas lookup,
 * default material and copying by Instantiate. Most tests put a Graphic on a box under a canvas,
 * change something, and call Frame to run the phases in which marks are worked off. A Probe effect
 * on the same object logs one entry per rebuild, so the length of its log counts rebuilds and its
 * values show how many vertices reached it. Marks set by adding the component are still pending
 * until the first Frame.
 */
#include "engine/ui/graphic.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/shader.h"
#include "engine/math/math_test_support.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace qz::engine {
namespace {

// Records each rebuild: how many vertices it was handed.
class Probe : public BaseMeshEffect {
 public:
  // Logs the count before converting, so the entry shows what the graphic and earlier effects
  // left. With toStream the shared corners are written out per triangle: a quad of 4 vertices
  // becomes 2 x 3 = 6.
  void ModifyMesh(VertexHelper& vh) override {
    seen.push_back(vh.currentVertCount());
    if (toStream) {
      const std::vector<UIVertex> stream = vh.GetUIVertexStream();
      vh.Clear();
      vh.AddUIVertexTriangleStream(stream);
    }
  }
  std::vector<int> seen;
  bool toStream = false;  // a field: changing it marks nothing
};

class GraphicTest : public UiTest {
 protected:
  // The box has no Graphic yet; each test adds its own, so that the marks set on enabling fall
  // inside the test.
  void SetUp() override {
    UiTest::SetUp();
    canvas = Engine::Get().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    go = Engine::Get().CreateObject("Box");
    go->SetParent(canvas, false);
  }
  ObjectHandle canvas;
  ObjectHandle go;
};

TEST_F(GraphicTest, TheDefaultMeshIsOneQuadOverTheRectangle) {
  auto g = go->AddComponent<Graphic>();
  g->rectTransform().SetSizeDelta({20, 10});
  g->SetColor(Color(1, 0, 0, 1));
  Frame();
  const UiMesh& m = g->mesh();
  ASSERT_EQ(m.vertices.size(), 4u);
  // A size of 20 x 10 around a centred pivot puts the corners at x = -10 and 10, y = -5 and 5.
  const Vector3 expected[] = {{-10, -5, 0}, {-10, 5, 0}, {10, 5, 0}, {10, -5, 0}};  // BL, TL, TR, BR
  const Vector4 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.vertices[i].position, expected[i]) << i;
    EXPECT_EQ(m.vertices[i].uv0, uv[i]) << i;
    EXPECT_EQ(m.vertices[i].color, (Color32{255, 0, 0, 255}));
  }
  EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(GraphicTest, MarksAreRebuiltOnceInTheCanvasPhase) {
  auto g = go->AddComponent<Graphic>();
  auto probe = go->AddComponent<Probe>();
  EXPECT_TRUE(g->verticesDirty() && g->materialDirty() && g->layoutDirty()) << "enabling marks everything";
  Frame();
  EXPECT_EQ(probe->seen.size(), 1u);
  EXPECT_FALSE(g->verticesDirty() || g->materialDirty() || g->layoutDirty());
  Frame();
  EXPECT_EQ(probe->seen.size(), 1u) << "nothing marked, nothing rebuilt";

  // Four changes that each mark the vertices, yet the log grows by one entry only, from 1 to 2.
  g->SetVerticesDirty();
  g->SetAllDirty();
  g->SetColor(Color(0, 1, 0, 1));
  g->rectTransform().SetSizeDelta({5, 5});
  EXPECT_EQ(probe->seen.size(), 1u) << "marks wait for the canvas phase";
  Frame();
  EXPECT_EQ(probe->seen.size(), 2u);

  // Rebuild does run for these marks, but returns before the effects because the vertices are
  // unmarked.
  g->SetMaterialDirty();
  g->SetLayoutDirty();
  Frame();
  EXPECT_EQ(probe->seen.size(), 2u) << "material and layout marks leave the mesh alone";
  // Green was set above and no material was ever set, so both setters see an equal value and
  // return early.
  g->SetColor(Color(0, 1, 0, 1));
  g->SetMaterial(nullptr);
  Frame();
  EXPECT_EQ(probe->seen.size(), 2u) << "unchanged values mark nothing";

  // The Frame without a mark leaves the old mesh in place; only after SetVerticesDirty does the
  // conversion show, as 6 vertices instead of 4.
  probe->toStream = true;
  Frame();
  EXPECT_EQ(probe->seen.size(), 2u) << "an effect's own values mark nothing";
  g->SetVerticesDirty();
  Frame();
  EXPECT_EQ(g->mesh().vertices.size(), 6u);
}

TEST_F(GraphicTest, EffectsRunInComponentOrderAndOnlyWhileActive) {
  auto g = go->AddComponent<Graphic>();
  auto first = go->AddComponent<Probe>();
  auto second = go->AddComponent<Probe>();
  // Only the first probe converts, so the order shows in the numbers: the first sees 4, the second
  // 6. In the reverse order both would see 4.
  first->toStream = true;
  Frame();
  EXPECT_EQ(first->seen, (std::vector<int>{4}));
  EXPECT_EQ(second->seen, (std::vector<int>{6})) << "the later effect sees six vertices per quad";

  first->SetEnabled(false);  // marks the vertices
  Frame();
  // The disabled probe logs nothing new, and the second now gets the plain quad of 4 straight from
  // the graphic.
  EXPECT_EQ(first->seen.size(), 1u);
  EXPECT_EQ(second->seen, (std::vector<int>{6, 4}));
  EXPECT_EQ(g->mesh().vertices.size(), 4u);
  EXPECT_FALSE(first->IsActive());
  first->SetEnabled(true);
  Frame();
  EXPECT_EQ(second->seen.back(), 6);
}

TEST_F(GraphicTest, ANegativeSizeGivesAnEmptyMesh) {
  auto g = go->AddComponent<Graphic>();
  auto probe = go->AddComponent<Probe>();
  // One negative side is enough: the height of 10 is valid, but OnPopulateMesh is skipped all the
  // same.
  g->rectTransform().SetSizeDelta({-1, 10});
  Frame();
  EXPECT_TRUE(g->mesh().vertices.empty());
  EXPECT_TRUE(g->mesh().indices.empty());
  EXPECT_EQ(probe->seen, (std::vector<int>{0})) << "effects still run, on the empty list";
  g->rectTransform().SetSizeDelta({0, 0});
  Frame();
  EXPECT_EQ(g->mesh().vertices.size(), 4u) << "a size of zero is no negative size";
}

TEST_F(GraphicTest, AnInactiveGraphicKeepsItsMarksUntilEnabled) {
  auto g = go->AddComponent<Graphic>();
  auto probe = go->AddComponent<Probe>();
  Frame();
  go->SetActive(false);
  // The mark is set while the graphic can't be queued, so the Frame that follows must leave the
  // log at 1.
  g->SetVerticesDirty();
  Frame();
  EXPECT_EQ(probe->seen.size(), 1u);
  // Enabling marks everything again and queues the graphic, which gives the second entry.
  go->SetActive(true);
  Frame();
  EXPECT_EQ(probe->seen.size(), 2u);
}

TEST_F(GraphicTest, AGraphicGetsARectTransformAndFindsItsCanvas) {
  auto g = go->AddComponent<Graphic>();
  EXPECT_NE(dynamic_cast<RectTransform*>(&go->transform()), nullptr);
  EXPECT_EQ(g->canvas(), canvas->GetComponent<Canvas>().Get());
  // An object with no canvas on it or above it, for the null result.
  ObjectHandle loose = Engine::Get().CreateObject("Loose");
  EXPECT_EQ(loose->AddComponent<Graphic>()->canvas(), nullptr);
}

TEST_F(GraphicTest, TheMaterialFallsBackToTheSharedDefault) {
  auto a = go->AddComponent<Graphic>();
  auto b = Engine::Get().CreateObject("Other")->AddComponent<Graphic>();
  // Neither graphic has its own material, so both get the same shared object, not just equal ones.
  EXPECT_EQ(a->material(), b->material());
  EXPECT_EQ(a->material()->shader()->name(), "UI/Default");
  EXPECT_EQ(a->material()->name(), "Default UI Material");
  auto mine = std::make_shared<Material>(Shader::Find("Sprites/Default"));
  a->SetMaterial(mine);
  EXPECT_EQ(a->material(), mine);
  EXPECT_EQ(a->mainTexture(), Graphic::whiteTexture());
  EXPECT_EQ(Graphic::whiteTexture()->GetPixel(0, 0), (Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace qz::engine

namespace qz::engine {
namespace {

// A copy of an interface tree: the rectangle, the graphics and their values come along.
TEST_F(GraphicTest, InstantiateCopiesRectanglesAndGraphics) {
  go->AddComponent<Graphic>()->SetColor(Color(1, 0, 0, 1));
  auto& r = static_cast<RectTransform&>(go->transform());
  r.SetSizeDelta({30, 40});
  r.SetPivot({0, 1});
  ObjectHandle label = Engine::Get().CreateObject("Label");
  // A child, so that the copy has to bring along the tree below the object and not only its own
  // components.
  label->SetParent(go, false);
  label->AddComponent<Text>()->SetText("hi");
  ObjectHandle copy = Instantiate(go, canvas, false);
  // The cast shows that the copy has a real RectTransform; the size and pivot differ from each
  // other on both axes, so swapped values would be noticed.
  auto* cr = dynamic_cast<RectTransform*>(&copy->transform());
  ASSERT_NE(cr, nullptr);
  EXPECT_EQ(cr->sizeDelta(), Vector2(30, 40));
  EXPECT_EQ(cr->pivot(), Vector2(0, 1));
  EXPECT_EQ(Color32(copy->GetComponent<Graphic>()->color()), (Color32{255, 0, 0, 255}));
  // Looked up below the copy, so the text comes from the copied label and not from the original
  // one.
  EXPECT_EQ(copy->transform().Find("Label")->gameObject()->GetComponent<Text>()->text(), "hi");
}

}  // namespace
}  // namespace qz::engine
