/*
 * Tests the application facts and the rules by which paths are chosen, against real folders on
 * disk. The state is process-wide, so the fixture resets the engine on both sides of each test,
 * and a test that needs an app folder points it at the fixture's own.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // folder must stay declared before app: members are initialized in declaration order, and app
  // reads its path.
  TestFolder folder{"qz-app-test-"};
  const fs::path app = folder.path();
};

TEST_F(ApplicationTest, FixedFacts) {
  EXPECT_EQ(Application::platform(), "Android");
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::identifier(), Application::kDefaultIdentifier);
  Application::SetVersion("2.3.4");
  EXPECT_EQ(Application::version(), "2.3.4");
}

TEST_F(ApplicationTest, TestsMayNameAnotherPlatformUntilReset) {
  Application::SetPlatform("IPhonePlayer");
  EXPECT_EQ(Application::platform(), "IPhonePlayer");
  Engine::Reset();
  EXPECT_EQ(Application::platform(), "Android");
}

// Each row adds one condition to the row before it, so the table also shows which source wins when
// several are present.
TEST_F(ApplicationTest, PersistentDataPathChoice) {
  struct Case {
    const char* label;
    bool appFolder;
    bool dataFolder;
    bool explicitPath;
    const char* expectUnder;  // "data", "explicit" or "temp"
  };
  const Case cases[] = {
      {"nothing set: a temporary folder", false, false, false, "temp"},
      {"app folder without data/: a temporary folder", true, false, false, "temp"},
      {"app folder with data/", true, true, false, "data"},
      {"an explicit path wins", true, true, true, "explicit"},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    // The rows share one folder on disk, which Engine::Reset does not clear, so a data folder made
    // by an earlier row has to go first.
    fs::remove_all(app / "data");
    if (c.dataFolder) fs::create_directories(app / "data");
    // The added slash must not show up in the result, which is compared as text.
    if (c.appFolder) Application::SetAppFolder(app.string() + "/");
    if (c.explicitPath) Application::SetPersistentDataPath((app / "explicit").string());
    const std::string p = Application::persistentDataPath();
    // A second call must return the same folder, not make another temporary one.
    EXPECT_EQ(Application::persistentDataPath(), p) << "stable: " << c.label;
    if (std::string(c.expectUnder) == "temp") {
      EXPECT_TRUE(fs::is_directory(p)) << c.label;
      EXPECT_EQ(fs::path(p).parent_path(), fs::temp_directory_path()) << c.label;
    } else {
      EXPECT_EQ(p, (app / c.expectUnder).string()) << c.label;
    }
  }
}

TEST_F(ApplicationTest, FolderPathsFollowTheAppFolder) {
  Application::SetAppFolder(app.string());
  EXPECT_EQ(Application::dataPath(), app.string());
  EXPECT_EQ(Application::streamingAssetsPath(), (app / "StreamingAssets").string());
  const std::string cache = Application::temporaryCachePath();
  EXPECT_TRUE(fs::is_directory(cache));
  // The two paths use separate temporary folders, so clearing a cache cannot touch persistent
  // data.
  EXPECT_NE(cache, Application::persistentDataPath());
}

TEST_F(ApplicationTest, ResetRemovesTheTemporaryFoldersItMade) {
  const std::string p = Application::persistentDataPath();
  const std::string cache = Application::temporaryCachePath();
  Engine::Reset();
  EXPECT_FALSE(fs::exists(p));
  EXPECT_FALSE(fs::exists(cache));
  // This call makes another folder, which TearDown's reset removes.
  EXPECT_NE(Application::persistentDataPath(), p) << "a fresh folder after Reset";
}

}  // namespace
}  // namespace qz::engine
