// Shared by the tests of the script utilities: a script host with the utilities bound, and LZMA
// files made by the xz tool at test time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/assets/stream_lua.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_test_support.h"
#include "script_host/script_utils_lua.h"
#include "storage/storage_files_lua.h"

namespace LuaUsage::testing {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text that compresses well and has no long runs, so a damaged stream shows.
inline std::string SampleText(std::size_t bytes) {
  std::string s;
  s.reserve(bytes);
  std::uint32_t x = 12345;
  while (s.size() < bytes) {
    x = x * 1103515245u + 12345u;
    s += "line " + std::to_string(x % 100000) + " of the sample\n";
  }
  s.resize(bytes);
  return s;
}

// `xz --format=lzma` of `plain` (the size field is -1: the stream ends with an end marker).
inline std::vector<std::uint8_t> XzLzma(const std::filesystem::path& dir, const std::string& plain) {
  const auto in = dir / "xz-input";
  const auto out = dir / "xz-output.lzma";
  std::ofstream(in, std::ios::binary) << plain;
  const std::string cmd = "xz --format=lzma -c '" + in.string() + "' > '" + out.string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return ReadBytes(out);
}

// The same file with the decompressed size written into bytes 5-12.
inline std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> lzma, std::int64_t size) {
  for (int i = 0; i < 8; ++i) lzma[5 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(size) >> (8 * i));
  return lzma;
}

class UtilsTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    qz::lua::Bindings::Add(&qz::engine::RegisterStreamLua);
    qz::lua::Bindings::Add(&RegisterStorageFilesLua);
    qz::lua::Bindings::Add(&RegisterUtilsLua);
    qz::lua::Bindings::Add(&RegisterFileVersionControlLua);
  }
  std::shared_ptr<qz::lua::Vm> Vm() { return LuaEnvManager::Instance()->LuaEnv(); }
  // Runs a chunk; `dir` is a global holding the test's folder with a trailing "/".
  void Run(const std::string& code) {
    auto vm = Vm();
    vm->SetGlobal("dir", root_.string() + "/");
    vm->DoString(code);
  }
  template <class T>
  T Global(const std::string& name) {
    auto v = Vm()->Global(name);
    EXPECT_TRUE(v.has_value()) << name;
    return v ? v->As<T>() : T{};
  }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
};

}  // namespace LuaUsage::testing
