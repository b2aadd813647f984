#include "storage/tools_test_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/application.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "storage/file_not_found_exception.h"
#include "storage/qz_file_tools.h"

namespace {

namespace fs = std::filesystem;
using qz::engine::AssetBundleWriter;
using qz::engine::Engine;
using qz::engine::GameObjectAsset;
using qz::engine::LogType;
using qz::engine::Sprite;

class Marker : public qz::engine::Component {};

class ToolsTestHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    std::string tmpl = (fs::temp_directory_path() / "qztools-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    qz::engine::Application::SetPersistentDataPath(dir_.string());
    Tools_test::useAB = false;
  }
  void TearDown() override {
    Tools_test::useAB = false;
    Engine::Reset();
    fs::remove_all(dir_);
  }
  void WriteBundle(const std::string& name) {
    qz::engine::Texture2D t(3, 2);
    AssetBundleWriter()
        .Add("ui/panel", "GameObject", {'{', '}'})
        .Add("icons/coin.png", "Sprite", t.EncodeToPNG())
        .WriteTo((dir_ / name).string());
  }
  fs::path dir_;
  qz::engine::LogCapture log_;
};

TEST_F(ToolsTestHelperTest, LoadsAreOffUnlessUseAB) {
  WriteBundle("hall");
  int calls = 0;
  std::shared_ptr<GameObjectAsset> passed = std::make_shared<GameObjectAsset>();
  EXPECT_EQ(Tools_test::LoadTemplateAsSceneObject("ui/panel", "Hall",
                                                  [&](std::shared_ptr<GameObjectAsset> a) {
                                                    ++calls;
                                                    passed = a;
                                                  }),
            nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(passed, nullptr);
  EXPECT_EQ(Tools_test::LoadSprite("icons/coin.png", "hall", nullptr), nullptr);
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(log_.Contains(LogType::Log, "LoadAsset abname=Hall,assetname=ui/panel,type=GameObject "));
  EXPECT_TRUE(log_.Contains(LogType::Log, "LoadAsset abname=hall,assetname=icons/coin.png,type=Sprite "));
}

TEST_F(ToolsTestHelperTest, BundleLoadsFromThePersistentFolderInLowerCase) {
  WriteBundle("hall");
  Tools_test::useAB = true;
  std::shared_ptr<GameObjectAsset> passed;
  auto go = Tools_test::LoadTemplateAsSceneObject("ui/panel", "HALL", [&](auto a) { passed = a; });
  ASSERT_TRUE(go);
  EXPECT_EQ(go, passed);
  EXPECT_EQ(go->json, "{}");
  bool spriteCallback = false;
  auto sprite = Tools_test::LoadSprite("icons/coin.png", "Hall", [&](std::shared_ptr<Sprite>) { spriteCallback = true; });
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture()->width(), 3);
  EXPECT_FALSE(spriteCallback);
  EXPECT_EQ(Tools_test::LoadSprite("nothing", "hall", nullptr), nullptr);
  EXPECT_EQ(Tools_test::LoadSpriteFormTPsheet("icons/coin.png", "hall"), nullptr);
}

TEST_F(ToolsTestHelperTest, LoadAssetBundleRaisesForMissingOrBadFiles) {
  EXPECT_THROW(Tools_test::LoadAssetBundle("none"), Tools::FileNotFoundException);
  Tools::QZFileTools::WriteFile((dir_ / "junk").string(), std::vector<std::uint8_t>{'n', 'o'});
  EXPECT_THROW(Tools_test::LoadAssetBundle("junk"), qz::engine::BundleFormatError);
  WriteBundle("ok");
  EXPECT_EQ(Tools_test::LoadAssetBundle("ok")->GetAllAssetNames().size(), 2u);
  Tools_test::useAB = true;
  EXPECT_THROW(Tools_test::LoadSprite("x", "none", nullptr), Tools::FileNotFoundException);
}

TEST_F(ToolsTestHelperTest, AddComponentByClassName) {
  qz::engine::ComponentRegistry::Register<Marker>("Marker");
  auto go = Engine::Get().CreateObject("Host");
  auto c = Tools_test::AddComponent(go, "Marker");
  ASSERT_TRUE(c);
  EXPECT_TRUE(go->GetComponent<Marker>());
  EXPECT_THROW(Tools_test::AddComponent(go, "NoSuchClass"), std::runtime_error);
  EXPECT_THROW(Tools_test::AddComponent({}, "Marker"), std::runtime_error);
}

TEST_F(ToolsTestHelperTest, SceneObjectByName) {
  auto go = Engine::Get().CreateObject("Root");
  go->SetActive(false);
  EXPECT_EQ(Tools_test::GetSceneObjectByName(go, std::string("Root")).Get(), go.Get());
  EXPECT_FALSE(Tools_test::GetSceneObjectByName(go, std::string("root")));
  EXPECT_FALSE(Tools_test::GetSceneObjectByName(go, std::nullopt));
  EXPECT_FALSE(Tools_test::GetSceneObjectByName({}, std::string("Root")));
}

}  // namespace
