/*
 * Tests that scene fields load assets by path, using small files written to a temporary Resources
 * folder. One test loads a valid scene, follows each asset down to a value from its file, and
 * checks that a clone shares it. The other feeds in faulty fields and checks the error text.
 * Classes are registered once for the suite, while the engine is reset and the files are written
 * anew for each test.
 */
#include "engine/assets/asset_classes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/application.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/font.h"
#include "engine/assets/renderer.h"
#include "engine/assets/skeleton_data.h"
#include "engine/assets/texture2d.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/temp_folder_test_support.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

// A component made for these tests, with a field for each asset type that Image and MeshRenderer
// do not cover here, plus a list of textures.
class Jukebox : public Component {
 public:
  std::shared_ptr<AudioClip> _clip;
  std::shared_ptr<Font> _font;
  std::shared_ptr<SkeletonData> _skeleton;
  std::vector<std::shared_ptr<Texture2D>> _textures;
};

class AssetClassesTest : public ::testing::Test {
 protected:
  // Runs once for both tests, so the registrations have to outlive the Engine::Reset calls made
  // around each test.
  static void SetUpTestSuite() {
    RegisterEngineClasses();
    RegisterAssetClasses();
    RegisterEngineUiClasses();
    ComponentRegistry::Register<Jukebox>("Test.Jukebox")
        .Field("_clip", &Jukebox::_clip)
        .Field("_font", &Jukebox::_font)
        .Field("_skeleton", &Jukebox::_skeleton)
        .Field("_textures", &Jukebox::_textures);
  }
  void SetUp() override {
    Engine::Reset();
    // The loaders look under Resources in the application folder, so this must be set before a
    // scene is loaded.
    Application::SetAppFolder(app.path().string());
    const fs::path res = app.path() / "Resources";
    fs::create_directories(res / "art");
    // Width 2 and height 3 differ so the tests can tell them apart.
    Texture2D t(2, 3);
    auto png = t.EncodeToPNG();
    std::ofstream(res / "art" / "card.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                     static_cast<std::streamsize>(png.size()));
    std::ofstream(res / "art" / "glow.mat") << R"js({"shader": "UI/Default", "color": [10, 20, 30, 40]})js";
    // The text is no font data, yet the test expects a usable Font: name and default size do not
    // depend on the contents.
    std::ofstream(res / "art" / "title.ttf") << "not really a font";
    std::ofstream(res / "art" / "dealer.skel.json") << R"js({"animations": {"deal": {"duration": 0.5}}})js";
    // 0.5 s of 8-bit mono at 1000 Hz.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                     1,   0,   1,   0,   0xE8, 3, 0, 0, 0xE8, 3, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 0xF4, 1, 0, 0};
    // The header announces 500 data bytes (0xF4, 1 is 244 + 256), and this appends them. At one
    // byte a sample and 1000 samples a second (0xE8, 3) they last 0.5 s, the length expected
    // below.
    wav.resize(wav.size() + 500);
    std::ofstream(res / "art" / "chip.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                                     static_cast<std::streamsize>(wav.size()));
  }
  void TearDown() override { Engine::Reset(); }
  TestFolder app{"qz-asset-classes-"};
  LogCapture capture;
};

// Paths are relative to Resources and carry no extension, so "art/card" serves as a Sprite in one
// field and a Texture2D in another.
TEST_F(AssetClassesTest, SceneFieldsNameAssetsByPathAndCopiesShareThem) {
  Engine::Get().LoadScene(R"js({"objects": [
      {"name": "Card", "components": [{"type": "Image", "fields": {"sprite": "art/card", "material": "art/glow", "color": [1, 2, 3, 4]}}]},
      {"name": "Box", "components": [{"type": "Test.Jukebox", "fields": {
          "_clip": "art/chip", "_font": "art/title", "_skeleton": "art/dealer", "_textures": ["art/card", null]}}]},
      {"name": "Table", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterial": "art/glow"}}]}]})js",
                          "scene.json");
  auto image = Engine::Get().Find("Card")->GetComponent<Image>();
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->name(), "card");
  EXPECT_EQ(image->sprite()->texture()->width(), 2);
  EXPECT_EQ(image->material()->name(), "glow");
  // The material's colour comes from glow.mat and the image's own from the scene; different
  // numbers show that neither overwrites the other.
  EXPECT_EQ(image->material()->color(), (Color32{10, 20, 30, 40}));
  EXPECT_EQ(Color32(image->color()), (Color32{1, 2, 3, 4}));
  auto box = Engine::Get().Find("Box")->GetComponent<Jukebox>();
  EXPECT_FLOAT_EQ(box->_clip->length(), 0.5f);
  EXPECT_EQ(box->_font->name(), "title");
  // The scene gives a path and no size, so the font has the default one.
  EXPECT_EQ(box->_font->fontSize(), Font::kDefaultFontSize);
  EXPECT_FLOAT_EQ(*box->_skeleton->Duration("deal"), 0.5f);
  // A null in the list keeps its place as an empty pointer, so the list has two elements and not
  // one.
  ASSERT_EQ(box->_textures.size(), 2u);
  EXPECT_EQ(box->_textures[0]->height(), 3);
  EXPECT_FALSE(box->_textures[1]);
  EXPECT_EQ(Engine::Get().Find("Table")->GetComponent<MeshRenderer>()->sharedMaterial()->name(), "glow");

  auto copy = Instantiate(Engine::Get().Find("Card"))->GetComponent<Image>();
  // Compares pointers, so an equal but separately loaded sprite would fail.
  EXPECT_EQ(copy->sprite(), image->sprite()) << "a copy shares its assets";
  EXPECT_EQ(Color32(copy->color()), (Color32{1, 2, 3, 4}));
}

TEST_F(AssetClassesTest, MissingOrBadAssetsNameTheFileTheObjectAndTheField) {
  // This file is found but cannot be parsed, unlike "art/none", which does not exist; the two give
  // different messages.
  std::ofstream(app.path() / "Resources" / "art" / "broken.mat") << "[";
  struct Case {
    const char* component;
    const char* message;
  };
  // The second case names an existing image, which is still no AudioClip. The third has a number
  // where a path belongs, and the last has an alpha above 255.
  const Case cases[] = {
      {R"js({"type": "Image", "fields": {"sprite": "art/none"}})js", "(Image).fields.sprite: no Sprite at \"art/none\" under Resources/"},
      {R"js({"type": "Test.Jukebox", "fields": {"_clip": "art/card"}})js", "fields._clip: no AudioClip at \"art/card\""},
      {R"js({"type": "Test.Jukebox", "fields": {"_skeleton": 3}})js", "fields._skeleton: must be an asset path"},
      {R"js({"type": "Image", "fields": {"material": "art/broken"}})js", "fields.material: Resources/art/broken.mat: invalid JSON"},
      {R"js({"type": "Image", "fields": {"color": [1, 2, 3, 300]}})js", "fields.color: .a is out of range"},
  };
  for (const auto& c : cases) {
    try {
      // Each component becomes the first of the first object, which is why one location prefix
      // fits all the cases.
      Engine::Get().LoadScene(std::string(R"js({"objects": [{"name": "A", "components": [)js") + c.component + "]}]}", "scene.json");
      // Reached only when the scene loads without an error, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.component;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("scene.json: objects[0] (\"A\").components[0]"), std::string::npos) << e.what();
      // Looks for a fragment, so the rest of the message, such as the parser's own text, may
      // change freely.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qz::engine
