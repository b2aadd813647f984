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
#include "engine/tween/dotween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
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

// An overlay canvas (1920 x 1080, centred, 1 unit a pixel) with the panel go1 (100 x 100) moved
// 300 left of the centre.
class GoConvertTest : public ToolsTestHelperTest {
 protected:
  void SetUp() override {
    ToolsTestHelperTest::SetUp();
    canvas = Engine::Get().CreateObject("Canvas")->AddComponent<qz::engine::Canvas>();
    go1 = Under(canvas->gameObject(), "Panel");
    go1->AddComponent<qz::engine::Image>();
    go1->transform().SetLocalPosition({-300, 0, 0});
  }
  static qz::engine::ObjectHandle Under(const qz::engine::ObjectHandle& parent, const char* name) {
    auto o = Engine::Get().CreateObject(name);
    o->SetParent(parent, false);
    return o;
  }
  qz::engine::Handle<qz::engine::Canvas> canvas;
  qz::engine::ObjectHandle go1;
};

TEST_F(GoConvertTest, GivesWhereTheSecondObjectAppearsInTheFirstsRectangle) {
  auto go2 = Under(canvas->gameObject(), "Coin");
  go2->AddComponent<qz::engine::Image>();
  go2->transform().SetLocalPosition({200, 100, 0});
  const qz::engine::Vector2 p = Tools_test::GoConvertToGoPosition(go1, go2, nullptr);
  EXPECT_FLOAT_EQ(p.x, 500.0f);
  EXPECT_FLOAT_EQ(p.y, 100.0f);
  // A child of go1 placed there lands on go2.
  auto marker = Under(go1, "Marker");
  marker->AddComponent<qz::engine::Image>();
  marker->transform().SetLocalPosition({p.x, p.y, 0});
  EXPECT_FLOAT_EQ(marker->transform().position().x, go2->transform().position().x);
  EXPECT_FLOAT_EQ(marker->transform().position().y, go2->transform().position().y);
}

TEST_F(GoConvertTest, AWorldObjectSeenThroughTheCamera) {
  auto camObject = Engine::Get().CreateObject("Camera");
  auto cam = camObject->AddComponent<qz::engine::Camera>();
  cam->orthographicSize = 5;  // 108 pixels a world unit
  camObject->transform().SetPosition({0, 0, -10});
  canvas->SetRenderMode(qz::engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  auto chip = Engine::Get().CreateObject("Chip");
  chip->transform().SetPosition({1, 0.5f, 0});
  const qz::engine::Vector2 p = Tools_test::GoConvertToGoPosition(go1, chip, cam);
  EXPECT_NEAR(p.x, 408.0f, 1e-2);
  EXPECT_NEAR(p.y, 54.0f, 1e-2);
}

TEST_F(GoConvertTest, AbsentObjectsOrNoRectangleAreRefused) {
  auto plain = Engine::Get().CreateObject("Plain");
  EXPECT_THROW(Tools_test::GoConvertToGoPosition({}, go1, nullptr), std::invalid_argument);
  EXPECT_THROW(Tools_test::GoConvertToGoPosition(go1, {}, nullptr), std::invalid_argument);
  EXPECT_THROW(Tools_test::GoConvertToGoPosition(plain, go1, nullptr), std::invalid_argument);
  go1->transform().SetLocalEulerAngles({0, 90, 0});  // edge-on: no point of its plane
  const qz::engine::Vector2 p = Tools_test::GoConvertToGoPosition(go1, plain, nullptr);
  EXPECT_EQ(p, qz::engine::Vector2::zero);
}

TEST_F(ToolsTestHelperTest, DeveloperChecksDestroyAndTweenSequence) {
  qz::engine::LogCapture log;
  EXPECT_EQ(Tools_test::TestDOTween(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Image_bg"));
  EXPECT_TRUE(Tools_test::TestDestroy(Engine::Get().CreateObject("Doomed")));
  EXPECT_TRUE(log.Contains(LogType::Log, "TestDestroy OK"));

  auto image = Engine::Get().CreateObject("Image_bg")->AddComponent<qz::engine::Image>();
  auto seq = Tools_test::TestDOTween();
  ASSERT_NE(seq, nullptr);
  std::vector<std::string> lines;
  for (int second = 1; second <= 8; ++second) {
    Engine::Get().Step(1.0f);
    for (const auto& e : log.Entries()) {
      if (e.message == "DOFade OK " || e.message == "DOColor OK" || e.message == " OnComplete OK")
        lines.push_back(std::to_string(second) + ":" + e.message);
    }
    log.Clear();
    if (second == 6) {
      EXPECT_EQ(image->color(), qz::engine::Color(0, 0, 0, 1));
    }
    if (second == 7) {
      EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"7:DOFade OK ", "8:DOColor OK", "8: OnComplete OK"}));
  EXPECT_EQ(image->color(), qz::engine::Color(0, 1, 0, 1));
  DG::Tweening::DOTween::ResetForTests();
}

}  // namespace
