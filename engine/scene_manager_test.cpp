// Scenes by name: synchronous and asynchronous loads, held activation frame by frame, through the
// VM as scripts call them.
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/application.h"
#include "engine/engine_lua_test_support.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine::testing {
namespace {

class SceneManagerTest : public EngineScriptTest {
 protected:
  // The base fixture goes first, since the objects made at the end need its engine. Old and Kept
  // show what a load destroys and what it leaves.
  void SetUp() override {
    EngineScriptTest::SetUp();
    Application::SetAppFolder(folder_.path().string());
    std::filesystem::create_directories(folder_.path() / "scenes" / "rooms");
    Write("scenes/Hall.json", R"({"objects": [{"name": "HallRoot"}]})");
    Write("scenes/rooms/Poker.json", R"({"objects": [{"name": "PokerRoot"}]})");
    // Valid JSON with an unknown key, so it can be read from disk and fails only when the scene is
    // validated.
    Write("scenes/Broken.json", R"({"objects": [{"nome": "x"}]})");
    // Lies outside the scenes folder, so neither "scene" nor "../scene" may reach it.
    Write("scene.json", R"({"objects": [{"name": "StartRoot"}]})");
    engine.CreateObject("Old");
    engine.CreateObject("Kept")->SetSurviveScene(true);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(folder_.path() / rel) << text;
  }
  bool Has(const char* name) { return static_cast<bool>(engine.Find(name)); }

  TestFolder folder_{"qz-scenes-"};
};

TEST_F(SceneManagerTest, ScenePathAcceptsOnlyFilesInsideTheScenesFolder) {
  // "rooms" exists but is a folder, not a regular file. "rooms/../Hall" would lead to a real scene
  // and is refused for its ".." part alone.
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"Hall", true},       {"rooms/Poker", true}, {"Nope", false},         {"", false},
      {"../scene", false},  {"rooms/../Hall", false}, {"/etc/passwd", false}, {"rooms", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SceneManager::ScenePath(c.name).has_value(), c.found) << c.name;
}

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneAtOnce) {
  Run("SceneManager.LoadScene('Hall')");
  EXPECT_TRUE(Has("HallRoot"));
  EXPECT_TRUE(Has("Kept"));
  EXPECT_FALSE(Has("Old"));
}

TEST_F(SceneManagerTest, AnUnknownNameIsLoggedAndChangesNothing) {
  // op is a script global, so that a later Eval can read it.
  Run("op = SceneManager.LoadSceneAsync('Nope'); SceneManager.LoadScene('scene')");
  EXPECT_TRUE(Eval<bool>("op == nil"));
  EXPECT_TRUE(capture.Contains(LogType::Error, SceneManager::UnknownSceneMessage("Nope")));
  EXPECT_TRUE(capture.Contains(LogType::Error, "Scene 'scene' couldn't be loaded"));
  EXPECT_TRUE(Has("Old"));
}

TEST_F(SceneManagerTest, ABadSceneFileRaisesForTheScript) {
  // The immediate load lets the loader's exception through to the script, unlike the asynchronous
  // one, which logs it.
  EXPECT_NE(ErrorOf("SceneManager.LoadScene('Broken')").find("Broken.json"), std::string::npos);
  EXPECT_TRUE(Has("Old"));
}

TEST_F(SceneManagerTest, HeldActivationStopsAtNineTenthsUntilAllowed) {
  Run(R"(
    op = SceneManager.LoadSceneAsync('Hall')
    assert(op.allowSceneActivation == true and op.sceneName == 'Hall')
    op.allowSceneActivation = false
  )");
  // No frame has passed since the request, so the file has not been read yet.
  EXPECT_FLOAT_EQ(Eval<float>("op.progress"), 0.0f);
  // The first step reads the file. The other four find it read but held back, so progress stays at
  // 0.9 and the old scene remains.
  for (int frame = 0; frame < 5; ++frame) {
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(Eval<float>("op.progress"), 0.9f) << frame;
    EXPECT_FALSE(Eval<bool>("op.isDone"));
    EXPECT_TRUE(Has("Old"));
    EXPECT_FALSE(Has("HallRoot"));
  }
  Run("op.allowSceneActivation = true");
  EXPECT_FALSE(Has("HallRoot"));  // activation waits for the frame
  engine.Step(0.1f);
  EXPECT_TRUE(Eval<bool>("op.isDone"));
  EXPECT_FLOAT_EQ(Eval<float>("op.progress"), 1.0f);
  EXPECT_TRUE(Has("HallRoot"));
  EXPECT_TRUE(Has("Kept"));
  EXPECT_FALSE(Has("Old"));
}

TEST_F(SceneManagerTest, AnAllowedLoadActivatesTheFrameAfterTheRequest) {
  Run("op = SceneManager.LoadSceneAsync('rooms/Poker')");
  EXPECT_FALSE(Has("PokerRoot"));
  // One step is enough: reading and activating happen in the same update when activation is
  // already allowed.
  engine.Step(0.1f);
  EXPECT_TRUE(Eval<bool>("op.isDone"));
  EXPECT_TRUE(Has("PokerRoot"));
}

TEST_F(SceneManagerTest, ABadFileFoundAtActivationIsLoggedAndTheOperationEnds) {
  Run("op = SceneManager.LoadSceneAsync('Broken')");
  engine.Step(0.1f);
  EXPECT_TRUE(Eval<bool>("op.isDone"));
  EXPECT_TRUE(capture.Contains(LogType::Error, "Broken.json"));
  // The scene is validated before anything is destroyed, so the failed load costs the current
  // scene nothing.
  EXPECT_TRUE(Has("Old"));
}

TEST_F(SceneManagerTest, OtherOperationsIgnoreActivation) {
  auto op = std::make_shared<AsyncOperation>();
  vm->Globals().Set("other", op);
  Run("other.allowSceneActivation = false");
  // A plain operation is not a SceneLoadOperation, so the binding's cast gives null and the write
  // has nowhere to go.
  EXPECT_TRUE(Eval<bool>("other.allowSceneActivation"));
}

}  // namespace
}  // namespace qz::engine::testing
