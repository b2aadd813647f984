// Shared fixture of the script host tests: a fresh engine with an app folder (Resources/) and a
// persistent-data folder of its own, and the script host's bindings registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binding/bindings.h"
#include "binding/modules/builtin_modules.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "script_host/script_host_lua.h"

namespace LuaUsage::testing {

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qz::lua::modules::RegisterBuiltinModules();
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&LuaUsage::RegisterScriptHostLua);
    qz::engine::Engine::Reset();
    char tmpl[] = "/tmp/qz-host-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::filesystem::create_directories(root_ / "app" / "Resources");
    std::filesystem::create_directories(root_ / "data");
    qz::engine::Application::SetAppFolder((root_ / "app").string());
    qz::engine::Application::SetPersistentDataPath((root_ / "data").string());
  }
  void TearDown() override {
    qz::engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static void WriteFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    WriteFile(p, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::filesystem::path Asset(const std::string& rel) const { return root_ / "app" / "Resources" / rel; }
  std::filesystem::path ScriptRoot() const { return root_ / "data" / "NativeFiles" / "Android" / "Src"; }

  std::filesystem::path root_;
};

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace LuaUsage::testing
