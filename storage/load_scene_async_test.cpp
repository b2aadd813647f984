// LoadSceneAsync as scripts call it, driven frame by frame with the manual clock.
#include "storage/load_scene_async.h"

#include <gtest/gtest.h>

#include <fstream>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/application.h"
#include "engine/engine_lua.h"
#include "engine/scene_manager.h"
#include "engine/temp_folder_test_support.h"
#include "foundation/loom_test_support.h"
#include "storage/storage_components.h"
#include "storage/storage_download_lua.h"

namespace {

using qz::engine::Engine;
using qz::engine::LogType;

// Gives each test an app folder with one scene, Hall, whose object HallRoot shows that the scene
// is active. The script side holds a Loader object and a function Done that records the frame
// number of each call.
class LoadSceneAsyncTest : public QZPlat::testing::LoomFixture {
 protected:
  void SetUp() override {
    LoomFixture::SetUp();
    qz::engine::Application::SetAppFolder(folder_.path().string());
    std::filesystem::create_directories(folder_.path() / "scenes");
    std::ofstream(folder_.path() / "scenes" / "Hall.json") << R"({"objects": [{"name": "HallRoot"}]})";
    RegisterStorageComponents();
    // The script below needs both sets of bindings: GameObject and Time from the engine,
    // LoadSceneAsync from storage.
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterStorageDownloadLua);
    vm_ = qz::lua::Vm::Create();
    Run(R"(
      loader = GameObject("Loader"):AddComponent("LoadSceneAsync")
      assert(CS.LoadSceneAsync == LoadSceneAsync)
      called = {}
      function Done() called[#called + 1] = Time.frameCount end
    )");
  }
  void TearDown() override {
    vm_->Close();
    LoomFixture::TearDown();
  }
  void Run(const std::string& code) {
    // A script error is recorded as a test failure with its message instead of leaving the test as
    // an exception.
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  int Calls() {
    // The length of the Lua table is passed out through a global, as DoString is used here only to
    // run code.
    vm_->DoString("__n = #called");
    return vm_->Globals().Get<int>("__n");
  }
  bool Activated() { return static_cast<bool>(Engine::Get().Find("HallRoot")); }
  // Frames of 0.1 s: the scene file is read in frame 1 (progress 0.9 with activation held), the
  // task first sees that at 0.1 s, allows the activation and calls the function at 1.1 s
  // (frame 11), and the engine activates the scene in frame 12.
  void ExpectTimeline(float timeScale) {
    Run("Time.timeScale = " + std::to_string(timeScale) + "; loader:LoadGameScene('Hall', Done)");
    // Every frame is checked, so a call or an activation that comes too early fails at its own
    // frame.
    for (int frame = 1; frame <= 11; ++frame) {
      Engine::Get().Step(0.1f);
      EXPECT_FALSE(Activated()) << "frame " << frame;
      EXPECT_EQ(Calls(), frame == 11 ? 1 : 0) << "frame " << frame;
    }
    Engine::Get().Step(0.1f);
    EXPECT_TRUE(Activated());
    // The new scene replaces the one that held the loader, which is why the function has to run a
    // frame earlier.
    EXPECT_TRUE(qz::engine::IsDestroyed(Engine::Get().Find("Loader"))) << "the loader did not survive";
    // The script's own frame counter must agree with the loop above, and the last step must add no
    // second call.
    Run("assert(called[1] == 11 and #called == 1)");
  }

  qz::engine::TestFolder folder_{"qz-loadscene-"};
  std::shared_ptr<qz::lua::Vm> vm_;
};

TEST_F(LoadSceneAsyncTest, ActivationIsAllowedOneSecondAfterTheLoadIsSeenDone) { ExpectTimeline(1.0f); }

// The waits count real time: a paused game (time scale 0) still changes scenes.
TEST_F(LoadSceneAsyncTest, TheWaitsDoNotStallAtTimeScaleZero) { ExpectTimeline(0.0f); }

TEST_F(LoadSceneAsyncTest, WithoutAFunctionTheSceneStillActivates) {
  Run("loader:LoadGameScene('Hall')");
  // Twelve frames are just enough for the full timeline: eleven up to the permission, one for the
  // activation.
  for (int frame = 0; frame < 12; ++frame) Engine::Get().Step(0.1f);
  EXPECT_TRUE(Activated());
}

TEST_F(LoadSceneAsyncTest, AnUnknownSceneIsLoggedAndNothingElseHappens) {
  Run("loader:LoadGameScene('Nowhere', Done)");
  // Three seconds of frames, well beyond the 1.1 s after which a known scene would have called
  // Done.
  for (int frame = 0; frame < 30; ++frame) Engine::Get().Step(0.1f);
  EXPECT_TRUE(log_.Contains(LogType::Error, qz::engine::SceneManager::UnknownSceneMessage("Nowhere")));
  EXPECT_EQ(Calls(), 0);
  // The loader is still there because no scene change took place.
  EXPECT_TRUE(static_cast<bool>(Engine::Get().Find("Loader")));
}

TEST_F(LoadSceneAsyncTest, TheTaskEndsWithItsComponent) {
  Run("loader:LoadGameScene('Hall', Done)");
  // After one frame the load is under way but activation is still held back, so destroying the
  // loader leaves nobody to allow it.
  Engine::Get().Step(0.1f);
  Run("GameObject.Destroy(loader.gameObject)");
  for (int frame = 0; frame < 30; ++frame) Engine::Get().Step(0.1f);
  EXPECT_EQ(Calls(), 0);
  EXPECT_FALSE(Activated());
}

TEST_F(LoadSceneAsyncTest, AFunctionErrorIsLoggedAndTheSceneStillActivates) {
  // The task allows the activation before it calls the function, so the error cannot hold the
  // scene back.
  Run("loader:LoadGameScene('Hall', function() error('boom in scene function') end)");
  for (int frame = 0; frame < 12; ++frame) Engine::Get().Step(0.1f);
  EXPECT_TRUE(log_.Contains("boom in scene function"));
  EXPECT_TRUE(Activated());
}

}  // namespace
