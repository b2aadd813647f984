#include "engine/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

// A boot-like component with one field of each kind; Awake records what it saw.
class Boot : public Component {
 public:
  void Awake() override {
    textAtAwake = _scriptText;
    peerFoundAtAwake = static_cast<bool>(Engine::Get().Find("Second"));
  }
  std::string _scriptText;
  int _count = 0;
  float _speed = 0.0f;
  bool _flag = false;
  std::string textAtAwake;
  bool peerFoundAtAwake = false;
};

class Plain : public Component {};

class SceneLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Boot>("Boot")
        .Field("_scriptText", &Boot::_scriptText)
        .Field("_count", &Boot::_count)
        .Field("_speed", &Boot::_speed)
        .Field("_flag", &Boot::_flag);
    ComponentRegistry::Register<Plain>("Plain");
  }
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  Engine& engine = Engine::Get();
  LogCapture capture;
};

TEST_F(SceneLoaderTest, GoodSceneCreatesObjectsWithFieldsSetBeforeAwake) {
  LoadSceneJson(R"js({"objects": [
      {"name": "First", "survive": true,
       "components": [{"type": "Boot", "fields": {"_scriptText": "print(1)", "_count": 3, "_speed": 1.5, "_flag": true}}]},
      {"name": "Second", "components": [{"type": "Plain"}]},
      {"name": "Empty"}]})js",
                "scene.json");
  ObjectHandle first = engine.Find("First");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->surviveScene());
  auto boot = first->GetComponent<Boot>();
  ASSERT_TRUE(boot);
  EXPECT_EQ(boot->className(), "Boot");
  EXPECT_EQ(boot->textAtAwake, "print(1)");
  EXPECT_TRUE(boot->peerFoundAtAwake) << "every object exists before the first Awake";
  EXPECT_EQ(boot->_count, 3);
  EXPECT_FLOAT_EQ(boot->_speed, 1.5f);
  EXPECT_TRUE(boot->_flag);
  EXPECT_FALSE(engine.Find("Second")->surviveScene());
  EXPECT_TRUE(engine.Find("Second")->GetComponentByName("Plain"));
  EXPECT_TRUE(engine.Find("Empty"));
}

TEST_F(SceneLoaderTest, LoadingASceneDestroysWhatDoesNotSurvive) {
  ObjectHandle keep = engine.CreateObject("Keep");
  keep->SetSurviveScene(true);
  ObjectHandle drop = engine.CreateObject("Drop");
  LoadSceneJson(R"js({"objects": [{"name": "New"}]})js", "scene.json");
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_TRUE(engine.Find("New"));
}

TEST_F(SceneLoaderTest, BadScenesNameTheFileAndTheFaultAndChangeNothing) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"{", "scene.json: invalid JSON"},
      {"[]", "scene.json: the scene must be a JSON object"},
      {"{}", "scene.json: missing \"objects\""},
      {R"js({"objects": {}})js", "\"objects\" must be an array"},
      {R"js({"objects": [], "extra": 1})js", "unknown key \"extra\""},
      {R"js({"objects": [3]})js", "objects[0]: an object entry must be a JSON object"},
      {R"js({"objects": [{}]})js", "objects[0]: missing \"name\""},
      {R"js({"objects": [{"name": 5}]})js", "objects[0]: \"name\" must be a string"},
      {R"js({"objects": [{"name": "A", "survive": "yes"}]})js", "objects[0] (\"A\"): \"survive\" must be true or false"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})js",
       "objects[0] (\"A\").components[0]: unknown component type \"Nope\""},
      {R"js({"objects": [{"name": "A", "components": [{}]}]})js", "components[0]: missing \"type\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_nope": 1}}]}]})js",
       "(Boot): unknown field \"_nope\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_scriptText": 1}}]}]})js",
       "(Boot).fields._scriptText: must be a string"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_count": 1.5}}]}]})js",
       "fields._count: must be an integer"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_count": 9999999999}}]}]})js",
       "fields._count: is out of range"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_flag": 1}}]}]})js",
       "fields._flag: must be a boolean"},
      {R"js({"objects": [{"name": "Ok"}, {"name": "B", "components": [{"type": "Boot", "fields": {"_speed": "x"}}]}]})js",
       "objects[1] (\"B\").components[0] (Boot).fields._speed: must be a number"},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    ObjectHandle old = engine.CreateObject("Old");
    try {
      LoadSceneJson(c.json, "scene.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("scene.json: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(old) << "a bad scene leaves the current one alone: " << c.json;
    EXPECT_FALSE(engine.Find("Ok"));
  }
}

TEST_F(SceneLoaderTest, FileErrorsNameTheFile) {
  const TestFolder folder("qz-scene-test-");
  const fs::path dir = folder.path();
  const fs::path missing = dir / "none" / "scene.json";
  try {
    engine.LoadScene(missing);
    ADD_FAILURE();
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot read the file");
  }
  const fs::path good = dir / "scene.json";
  std::ofstream(good) << R"js({"objects": [{"name": "FromFile"}]})js";
  engine.LoadScene(good);
  EXPECT_TRUE(engine.Find("FromFile"));
}

TEST_F(SceneLoaderTest, AddComponentByName) {
  ObjectHandle o = engine.CreateObject("A");
  Handle<Component> c = o->AddComponentByName("Boot");
  EXPECT_TRUE(c.As<Boot>());
  EXPECT_THROW(o->AddComponentByName("Missing"), std::runtime_error);
  EXPECT_TRUE(ComponentRegistry::Contains("Plain"));
  EXPECT_FALSE(ComponentRegistry::Contains("Missing"));
}

}  // namespace
}  // namespace qz::engine
