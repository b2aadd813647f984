#include "engine/assets/renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace qz::engine {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Graphic::ResetDefaultMaterial();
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

TEST_F(RendererTest, GraphicFallsBackToSharedDefault) {
  auto go = Engine::Get().CreateObject("img");
  auto a = go->AddComponent<Image>();
  auto b = Engine::Get().CreateObject("img2")->AddComponent<Image>();
  EXPECT_EQ(a->material(), b->material());
  EXPECT_EQ(a->material()->shader()->name(), "UI/Default");
  auto mine = std::make_shared<Material>(Shader::Find("Sprites/Default"));
  a->SetMaterial(mine);
  EXPECT_EQ(a->material(), mine);
  EXPECT_EQ(go->GetComponent<Graphic>().Get(), a.Get());
}

}  // namespace
}  // namespace qz::engine
