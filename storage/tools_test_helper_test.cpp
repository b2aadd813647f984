#include "storage/tools_test_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/temp_folder_test_support.h"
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
    qz::engine::Application::SetPersistentDataPath(dir_.string());
    Tools_test::useAB = false;
  }
  void TearDown() override {
    Tools_test::useAB = false;
    Engine::Reset();
  }
  void WriteBundle(const std::string& name) {
    qz::engine::Texture2D t(3, 2);
    AssetBundleWriter()
        .Add("ui/panel", "GameObject", {'{', '}'})
        .Add("icons/coin.png", "Sprite", t.EncodeToPNG())
        .WriteTo((dir_ / name).string());
  }
  qz::engine::TestFolder folder_{"qztools-"};
  const fs::path dir_ = folder_.path();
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

TEST_F(ToolsTestHelperTest, SceneObjectByNameSearchesDepthFirst) {
  // Root (inactive) > [A > [A1 > [Target (inactive)], Sibling], Target]: depth first meets the deep
  // Target before the shallow one.
  Engine& e = Engine::Get();
  auto make = [&](const char* name, const qz::engine::ObjectHandle& parent) {
    auto o = e.CreateObject(name);
    o->SetParent(parent);
    return o;
  };
  auto root = make("Root", {});
  auto a = make("A", root);
  auto a1 = make("A1", a);
  auto deep = make("Target", a1);
  auto sibling = make("Sibling", a);
  auto shallow = make("Target", root);
  make("Outside", {});
  deep->SetActive(false);
  root->SetActive(false);
  struct Case {
    qz::engine::ObjectHandle parent;
    std::optional<std::string> name;
    qz::engine::ObjectHandle expected;
  };
  const Case cases[] = {
      {root, "Root", root},
      {root, "Target", deep},
      {root, "A1", a1},
      {root, "Sibling", sibling},
      {a1, "Target", deep},
      {sibling, "Target", {}},  // only below the given object
      {a, "Outside", {}},
      {root, "target", {}},     // case-sensitive
      {root, "Targe", {}},      // whole names only
      {root, "", {}},
      {root, std::nullopt, {}},
      {{}, "Root", {}},
  };
  for (const auto& c : cases) {
    auto found = Tools_test::GetSceneObjectByName(c.parent, c.name);
    EXPECT_EQ(found.Get(), c.expected.Get())
        << (c.parent ? c.parent->name() : "null") << " / " << c.name.value_or("(absent)");
  }
  e.DestroyImmediate(deep);
  EXPECT_EQ(Tools_test::GetSceneObjectByName(root, std::string("Target")).Get(), shallow.Get());
}

}  // namespace
