#include "engine/assets/renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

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
  a->material()->SetFloat("_filled", -6.0f);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_filled"), -6.0f);
  EXPECT_FLOAT_EQ(b->material()->GetFloat("_filled"), 1.5f) << "the copy starts from the shared value";
  EXPECT_FLOAT_EQ(shared->GetFloat("_filled"), 1.5f);
  EXPECT_TRUE(shared->HasProperty("_filled"));
  EXPECT_FALSE(shared->HasProperty("_other"));
  EXPECT_FLOAT_EQ(shared->GetFloat("_other"), 0.0f);
}

TEST_F(RendererTest, SortingOrderStartsAtZero) {
  auto r = Engine::Get().CreateObject("r")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->sortingOrder(), 0);
  r->SetSortingOrder(-3);
  EXPECT_EQ(r->sortingOrder(), -3);
}

}  // namespace
}  // namespace qz::engine
