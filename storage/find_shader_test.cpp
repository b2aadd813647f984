/*
 * Checks which material FindShader changes, what it reports when a shader or renderer is missing,
 * and how its fields are set by class name. Bind builds a target with the wanted renderer and
 * flags, wakes it and returns the renderer's material for inspection. The fixture captures the log
 * that the failure tests read.
 */
#include "storage/find_shader.h"

#include <gtest/gtest.h>

#include "engine/assets/renderer.h"
#include "engine/ui/image.h"
#include "engine/assets/shader.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace {

using namespace qz::engine;

class FindShaderTest : public ::testing::Test {
 protected:
  // One test changes the shader of the shared default UI material, so that material is reset along
  // with the engine on both sides of each test.
  void SetUp() override {
    Engine::Reset();
    Graphic::ResetDefaultMaterial();
  }
  void TearDown() override {
    Engine::Reset();
    Graphic::ResetDefaultMaterial();
  }
  LogCapture log_;
};

// The component is added to an inactive object so its fields are set before it wakes.
template <class R>
std::shared_ptr<Material> Bind(bool image, bool particle, bool skinned, const char* shader) {
  ObjectHandle go = Engine::Get().CreateObject("Target");
  go->SetActive(false);
  Handle<R> r = go->AddComponent<R>();
  // An Image is no Renderer and gets no material here, so it falls back on the shared default one.
  if constexpr (std::is_base_of_v<Renderer, R>) r->SetMaterial(std::make_shared<Material>(Shader::Find("Standard")));
  Handle<FindShader> f = go->AddComponent<FindShader>();
  f->IsImage = image;
  f->IsParticle = particle;
  f->IsSkinMeshRender = skinned;
  f->ShaderName = shader;
  // Activation wakes the component, and the binding happens here; fields set later would come too
  // late.
  go->SetActive(true);
  return r->material();
}

TEST_F(FindShaderTest, BindsTheShaderToTheMaterialTheFlagsName) {
  // Several flags are set together to pin the order of choice: image before particle before
  // skinned mesh.
  EXPECT_EQ(Bind<Image>(true, true, true, "Unlit/Texture")->shader()->name(), "Unlit/Texture");
  EXPECT_EQ(Graphic::defaultMaterial()->shader()->name(), "Unlit/Texture") << "an image without its own material";
  // FindShader asks for a plain Renderer in this case and must find the derived particle renderer.
  EXPECT_EQ(Bind<ParticleSystemRenderer>(false, true, true, "Unlit/Color")->shader()->name(), "Unlit/Color");
  EXPECT_EQ(Bind<SkinnedMeshRenderer>(false, false, true, "Mobile/Diffuse")->shader()->name(), "Mobile/Diffuse");
  EXPECT_EQ(Bind<MeshRenderer>(false, false, false, "Unlit/Transparent")->shader()->name(), "Unlit/Transparent");
}

TEST_F(FindShaderTest, UnknownShaderOrMissingRendererIsReported) {
  EXPECT_EQ(Bind<MeshRenderer>(false, false, false, "No/Such")->shader(), nullptr);
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(log_.Contains(LogType::Warning, "No/Such"));
  // A mesh renderer is not what a skinned-mesh flag asks for.
  Bind<MeshRenderer>(false, false, true, "Standard");
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(log_.Contains("no SkinnedMeshRenderer on Target"));
}

TEST_F(FindShaderTest, SceneFieldsByClassName) {
  FindShader::RegisterComponentClass();
  auto cls = ComponentRegistry::Find("FindShader");
  ASSERT_TRUE(cls);
  // Created directly from the registered class, without a scene object, so the defaults are seen
  // before Set changes them.
  auto c = cls->create();
  auto& f = static_cast<FindShader&>(*c);
  EXPECT_TRUE(f.IsImage);
  EXPECT_FALSE(f.IsParticle);
  EXPECT_FALSE(f.IsSkinMeshRender);
  EXPECT_FALSE(f.ShaderName);
  cls->Set(f, "ShaderName", "UI/Default");
  cls->Set(f, "IsImage", false);
  EXPECT_EQ(f.ShaderName, "UI/Default");
  EXPECT_FALSE(f.IsImage);
}

}  // namespace
