/*
 * Checks that a renderer's own materials are copied once per slot, that materials set directly are
 * not copied, and that the world box follows the mesh and the transform. The material tests keep
 * the shared material at hand, change the renderer's copy, and then read both. The engine is reset
 * before and after each test.
 */
#include "engine/assets/renderer.h"

#include <gtest/gtest.h>

#include "engine/assets/mesh_filter.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
  }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(RendererTest, RendererMaterialIsItsOwnCopy) {
  auto go = Engine::Get().CreateObject("r");
  auto r = go->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>(Shader::Find("Standard"), "Mat");
  r->SetSharedMaterial(shared);
  auto own = r->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Mat (Instance)");
  own->SetShader(Shader::Find("Unlit/Color"));
  EXPECT_EQ(shared->shader()->name(), "Standard");
  // The same pointer must come back: a second copy of the shared material would lose the shader
  // just set.
  EXPECT_EQ(r->material(), own);
  EXPECT_FALSE(go->AddComponent<SkinnedMeshRenderer>()->material()) << "no material set";
}

TEST_F(RendererTest, FloatPropertiesBelongToEachRenderersCopy) {
  auto shared = std::make_shared<Material>(Shader::Find("Standard"), "Bg");
  shared->SetFloat("_filled", 1.5f);
  auto a = Engine::Get().CreateObject("a")->AddComponent<MeshRenderer>();
  auto b = Engine::Get().CreateObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // This first material() call makes a's copy, which starts at 1.5 and is then set to -6. The copy
  // for b is made later, from the unchanged shared material.
  a->material()->SetFloat("_filled", -6.0f);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_filled"), -6.0f);
  EXPECT_FLOAT_EQ(b->material()->GetFloat("_filled"), 1.5f) << "the copy starts from the shared value";
  EXPECT_FLOAT_EQ(shared->GetFloat("_filled"), 1.5f);
  EXPECT_TRUE(shared->HasProperty("_filled"));
  EXPECT_FALSE(shared->HasProperty("_other"));
  // An unset property reads as 0, so HasProperty is what tells it apart from one set to zero.
  EXPECT_FLOAT_EQ(shared->GetFloat("_other"), 0.0f);
}

TEST_F(RendererTest, SortingOrderStartsAtZero) {
  auto r = Engine::Get().CreateObject("r")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->sortingOrder(), 0);
  r->SetSortingOrder(-3);
  EXPECT_EQ(r->sortingOrder(), -3);
}

TEST_F(RendererTest, EverySlotGetsItsOwnCopyAndSlotZeroIsTheSingleMaterial) {
  auto r = Engine::Get().CreateObject("card")->AddComponent<MeshRenderer>();
  auto face = std::make_shared<Material>(Shader::Find("Standard"), "Face");
  auto up = std::make_shared<Material>(Shader::Find("Standard"), "Up");
  // The null third slot checks that materials() passes over it instead of copying it.
  r->SetSharedMaterials({face, up, nullptr});
  EXPECT_EQ(r->sharedMaterial(), face);
  auto mine = r->materials();
  ASSERT_EQ(mine.size(), 3u);
  EXPECT_EQ(mine[1]->name(), "Up (Instance)");
  EXPECT_FALSE(mine[2]) << "an empty slot stays empty";
  EXPECT_EQ(r->material(), mine[0]) << "slot 0's copy is the one material() gives";
  // The returned list is a copy, but its entries point to the renderer's own materials, so this
  // change reaches the renderer and not the shared material.
  mine[1]->SetColor(Color32{255, 0, 0, 255});
  EXPECT_EQ(up->color(), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(r->materials()[1], mine[1]) << "copied once";
  EXPECT_EQ(r->sharedMaterials()[1], up);

  auto plain = std::make_shared<Material>(Shader::Find("Standard"), "Plain");
  // Setting one material also shrinks the renderer from three slots to one, since both lists are
  // replaced.
  r->SetMaterials({plain});
  EXPECT_EQ(r->materials(), (Renderer::MaterialList{plain})) << "set materials are used as they are";
}

TEST_F(RendererTest, BoundsAreTheMeshBoxCarriedIntoTheWorld) {
  auto o = Engine::Get().CreateObject("card");
  auto r = o->AddComponent<MeshRenderer>();
  o->transform().SetPosition({1, 2, 3});
  EXPECT_EQ(r->bounds(), Bounds({1, 2, 3}, Vector3::zero)) << "no mesh: a point at the object";
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-4.5f, 0, -6.5f}, {4.5f, 0, 6.5f}});
  // Setting vertices alone leaves the box as it was, so it has to be computed before the renderer
  // reads it.
  mesh->RecalculateBounds();
  o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  o->transform().SetEulerAngles({0, 90, 0});
  o->transform().SetLocalScale({2, 1, 1});
  // The local box is 9 by 0 by 13. Scaling first gives 18 by 0 by 13, and the quarter turn about y
  // swaps x and z to 13 by 0 by 18. Turning before scaling would give 26 by 0 by 9.
  const Bounds b = r->bounds();
  EXPECT_EQ(b.center, Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3(13, 0, 18)) << "x scaled to 18, then turned onto z";
}

}  // namespace
}  // namespace qz::engine
