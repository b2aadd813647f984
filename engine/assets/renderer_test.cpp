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

}  // namespace
}  // namespace qz::engine
