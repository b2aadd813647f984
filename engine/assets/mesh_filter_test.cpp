/*
 * Checks when a mesh filter copies its mesh and when it shares one, with the engine reset around
 * each test. The first test follows two filters given the same mesh, then one given none. The
 * second clones an object and looks at what the copy's components point to.
 */
#include "engine/assets/mesh_filter.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_classes.h"
#include "engine/assets/renderer.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_object.h"

namespace qz::engine {
namespace {

class MeshFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(MeshFilterTest, MeshIsAnOwnCopyThatThenStandsForTheSharedOne) {
  auto a = Engine::Get().CreateObject("a")->AddComponent<MeshFilter>();
  auto b = Engine::Get().CreateObject("b")->AddComponent<MeshFilter>();
  auto shared = std::make_shared<Mesh>();
  shared->SetName("Card");
  shared->SetVertices({{1, 2, 3}});
  a->SetSharedMesh(shared);
  b->SetSharedMesh(shared);
  auto own = a->mesh();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->name(), "Card Instance");
  own->SetVertices({{0, 0, 0}});
  EXPECT_EQ(shared->vertices()[0], Vector3(1, 2, 3)) << "the other filter's mesh is untouched";
  EXPECT_EQ(a->sharedMesh(), own);
  EXPECT_EQ(a->mesh(), own) << "copied once";
  EXPECT_EQ(b->sharedMesh(), shared);

  // Neither pointer is set on c, so mesh() builds an empty mesh and stores it in both.
  auto c = Engine::Get().CreateObject("c")->AddComponent<MeshFilter>();
  auto fresh = c->mesh();
  ASSERT_TRUE(fresh) << "no mesh: a new empty one";
  EXPECT_EQ(c->sharedMesh(), fresh);
  c->SetMesh(shared);
  EXPECT_EQ(c->mesh(), shared) << "a set mesh is used as it is";
}

TEST_F(MeshFilterTest, ACloneSharesItsOriginalsMeshAndMaterials) {
  RegisterAssetClasses();
  auto o = Engine::Get().CreateObject("Card");
  auto mesh = std::make_shared<Mesh>();
  o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  auto mat = std::make_shared<Material>(Shader::Find("Standard"), "Face");
  // One material fills three slots, so the clone must keep the slot count even though the pointers
  // repeat.
  o->AddComponent<MeshRenderer>()->SetSharedMaterials({mat, mat, mat});
  ObjectHandle copy = Instantiate(o);
  ASSERT_TRUE(copy);
  // Shared pointers compare by address, so a deep copy with equal contents would fail here.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterials().size(), 3u);
}

}  // namespace
}  // namespace qz::engine
