/*
 * Checks which file Resources::LoadText picks, using a small tree written afresh for each test.
 * SetUp resets the engine, sets the app folder and fills it. The files hold different texts, so
 * the text returned tells which candidate won.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Application::SetAppFolder(app.string());
    Put("Resources/plain", "exact");
    Put("Resources/a/b.txt", "txt");
    Put("Resources/a/b.lua", "lua");
    Put("Resources/a/c.bytes", "bytes");
    Put("Resources/a/c.lua", "lua-c");
    Put("Resources/m/main.lua", "main");
    // Lies beside Resources/, where "../outside" plus ".txt" would reach it. A refusal is thus due
    // to the path check and not to a missing file.
    Put("outside.txt", "secret");
    fs::create_directories(app / "Resources/d.txt");
    Put("Resources/d.lua", "not the folder");
  }
  void TearDown() override { Engine::Reset(); }
  void Put(const std::string& rel, const std::string& text) {
    fs::create_directories((app / rel).parent_path());
    std::ofstream(app / rel, std::ios::binary) << text;
  }
  static std::optional<std::string> Load(const char* path) {
    auto bytes = Resources::LoadText(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }
  TestFolder folder{"qz-res-test-"};
  // Needs folder built first, so the order of these two members matters.
  const fs::path app = folder.path();
};

TEST_F(ResourcesTest, LookupOrder) {
  struct Case {
    const char* path;
    std::optional<std::string> expect;
  };
  const Case cases[] = {
      {"plain", "exact"},
      {"a/b", "txt"},            // .txt before .lua
      {"a/b.lua", "lua"},        // an exact name with its extension
      {"a/c", "bytes"},          // .bytes before .lua
      {"m/main", "main"},        // .lua last
      {"d", "not the folder"},   // a folder named d.txt is skipped
      {"a/missing", std::nullopt},
      {"../outside", std::nullopt},
      {"a/../../outside", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.path), c.expect) << c.path;
  // With ".txt" added this names an existing file, so nullopt means the absolute path itself was
  // refused.
  EXPECT_EQ(Load((app / "outside").c_str()), std::nullopt) << "absolute paths";
}

TEST_F(ResourcesTest, NothingWithoutAnAppFolder) {
  // "plain" is still on disk in the previous folder, so finding nothing shows that the earlier
  // setting is not remembered.
  Application::SetAppFolder("");
  EXPECT_EQ(Load("plain"), std::nullopt);
}

}  // namespace
}  // namespace qz::engine
