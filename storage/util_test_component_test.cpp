#include "storage/util_test_component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_bundle.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace {

namespace fs = std::filesystem;
using namespace qz::engine;

TEST(UtilTestComponent, ListsTheScrambledBundleOfItsSettings) {
  Engine::Reset();
  LogCapture log;
  const fs::path file = fs::temp_directory_path() / ("qzutil-" + std::to_string(::getpid()) + ".ab");
  const std::string key = "k3y-of-11ch";
  std::vector<std::uint8_t> bytes = AssetBundleWriter().AddText("first.txt", "1").AddText("second.txt", "2").Build();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= static_cast<std::uint8_t>(key[i % key.size()]);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  ObjectHandle go = Engine::Get().CreateObject("Dev");
  Handle<UtilTest> unset = go->AddComponent<UtilTest>();
  Handle<UtilTest> set = go->AddComponent<UtilTest>();
  set->bundlePath = file.string();
  set->bundleKey = key;
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(log.Contains(LogType::Log, "first.txt"));
  EXPECT_TRUE(log.Contains(LogType::Log, "second.txt"));
  EXPECT_TRUE(set->stream);
  EXPECT_FALSE(unset->stream);
  EXPECT_TRUE(log.Contains(LogType::Error, "UtilTest"));
  Engine::Reset();
  fs::remove(file);
}

}  // namespace
